// nightwake_figuregen OUTPUT_FOLDER: makes the game's figures (skinned meshes, their bone prefabs,
// their animators and clips) into OUTPUT_FOLDER; the engine searches it after the content folder.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/figuregen/Output.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nightwake_figuregen OUTPUT_FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  for (const auto& [path, bytes] : nightwake::figuregen::GenerateAll()) {
    const std::filesystem::path file = folder / path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "nightwake_figuregen: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}
