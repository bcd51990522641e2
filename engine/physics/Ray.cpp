#include "engine/physics/Ray.h"

#include <cmath>

namespace nw {

Ray ViewportPointToRay(const CameraView& camera, Vec2 viewportPoint) {
  const Vec2 ndc = viewportPoint * 2.0f - 1.0f;
  Ray ray;
  if (camera.orthographic) {
    const float halfH = camera.orthographicSize;
    const Vec3 local{ndc.x * halfH * camera.aspect, ndc.y * halfH, camera.nearClip};
    ray.origin = camera.position + camera.rotation * local;
    ray.direction = camera.rotation * math::kForward;
    return ray;
  }
  const float halfH = std::tan(camera.fieldOfView * 0.5f * math::kDeg2Rad);
  const Vec3 dir = glm::normalize(Vec3{ndc.x * halfH * camera.aspect, ndc.y * halfH, 1.0f});
  // Scale so the origin lies on the near plane, not on a sphere around the eye.
  ray.origin = camera.position + camera.rotation * (dir * (camera.nearClip / dir.z));
  ray.direction = camera.rotation * dir;
  return ray;
}

}  // namespace nw
