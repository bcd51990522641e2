// nightwake_texgen OUTPUT_FOLDER: paints every surface texture of the house into
// OUTPUT_FOLDER/textures/Surfaces as <Name>.png (colour) and <Name>_Normal.png (normal map); the
// engine searches OUTPUT_FOLDER after the content folder.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/texgen/Recipes.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nightwake::texgen;
  if (argc != 2) {
    std::cerr << "usage: nightwake_texgen OUTPUT_FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures" / "Surfaces";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const Recipe& r : AllRecipes()) {
    const Surface s = Make(r);
    const std::string name(r.name);
    if (!Write(folder / (name + ".png"), EncodePng(AlbedoBytes(s), s.size)) ||
        !Write(folder / (name + "_Normal.png"), EncodePng(NormalBytes(s), s.size))) {
      std::cerr << "nightwake_texgen: cannot write " << (folder / name).string() << "\n";
      return 1;
    }
  }
  return 0;
}
