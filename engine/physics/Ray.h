#pragma once
// A ray, and the ray a camera sends through a point of its viewport.
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace nw {

struct CameraView {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
  float aspect = 16.0f / 9.0f;
  float nearClip = 0.3f;
  bool orthographic = false;
  float orthographicSize = 5;  // half the height of the view
};

// The ray through `viewportPoint` (0,0 bottom left, 1,1 top right), starting on the near plane,
// as the focus and reticle rays want it.
Ray ViewportPointToRay(const CameraView& camera, Vec2 viewportPoint);

}  // namespace nw
