// nightwake_soundgen OUTPUT_FOLDER: writes every generated clip of the game into the folder.
#include <iostream>

#include "tools/soundgen/Generate.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nightwake_soundgen OUTPUT_FOLDER\n";
    return 2;
  }
  const std::string error = nightwake::soundgen::WriteAllClips(argv[1]);
  if (!error.empty()) {
    std::cerr << "nightwake_soundgen: " << error << "\n";
    return 1;
  }
  return 0;
}
