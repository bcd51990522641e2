#pragma once
// The surfaces of the house, each a recipe painted at build time: worn, dusty and faded, in
// nearly neutral tones so a material's colour gives the hue. Each tiles over the unit square.
#include <span>
#include <string_view>

#include "tools/texgen/Surface.h"

namespace nightwake::texgen {

struct Recipe {
  std::string_view name;  // the colour is Surfaces/<name>.png, the normal map Surfaces/<name>_Normal.png
  int size;
  std::string_view purpose;
  void (*paint)(Surface&);
};

std::span<const Recipe> AllRecipes();
// The recipe's surface, painted.
Surface Make(const Recipe& recipe);

}  // namespace nightwake::texgen
