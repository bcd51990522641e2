/*
 * Stores the requested resolution and bumps a version number with it.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace nw {

void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
  // A request for 0 by -5 becomes 1 by 1, so aspect() cannot divide by zero.
  current_.width = std::max(width, 1);
  current_.height = std::max(height, 1);
  if (refreshRate > 0) current_.refreshRate = refreshRate;
  fullScreen_ = fullScreen;
  ++version_;
}

}  // namespace nw
