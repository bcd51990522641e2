#pragma once
// A ray: where it starts and the way it points (unit length).
#include "engine/core/Math.h"

namespace nw {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace nw
