#pragma once
// A path over the navigation mesh: its outcome and its corners, from the start point to the end.
// Plain data, so a path can be kept and handed back to an agent later.
#include <vector>

#include "engine/core/Math.h"

namespace nw {

enum class NavPathStatus {
  Complete,  // the corners lead to the requested point
  Partial,   // the point lies where the start cannot reach; the corners end at the closest place
  Invalid,   // the start or the end is off the mesh: no corners
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  // string-pulled: the start, every turn, the end

  bool empty() const { return corners.empty(); }
  // Length along the corners.
  float length() const;
  void Clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
  }
};

const char* ToString(NavPathStatus status);

}  // namespace nw
