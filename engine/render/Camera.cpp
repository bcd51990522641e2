/*
 * Turns a camera's pose and lens fields into matrices, rays and point conversions. Viewport
 * conversions work from the field of view or orthographic size directly, without the projection
 * matrix, so a change to the lens model has to be made in both places. The screen conversions wrap
 * the viewport ones, adding the pixel size and the viewport's offset. Enabling and disabling keep
 * the render world's camera list in step.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"

namespace nw {

NW_REGISTER_COMPONENT(Camera)

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Summary("A view into the scene.");
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Means("vertical field of view, degrees").Range(1, 179)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Means("metres to the nearest thing drawn").Range(0.0001, 100000)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Means("metres to the farthest thing drawn").Range(0.0001, 1000000)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("allowMSAA", &Camera::allowMSAA)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("rect", &Camera::rect)
      .Field("targetTexture", &Camera::targetTexture)
      .Op("ResetAspect", &Camera::ResetAspect);
}

// Null when no object with the tag has an enabled camera, so callers must check.
Camera* Camera::main(Engine& engine) {
  // By tag, not through the render lists: components ask for it while a scene is still being
  // woken up, before any camera has been enabled.
  for (GameObject* g : engine.scene().FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : g->GetComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

void Camera::OnEnable() {
  if (auto* w = RenderWorld::Of(engine())) w->cameras().Add(this);
}

void Camera::OnDisable() {
  if (auto* w = RenderWorld::Of(engine())) w->cameras().Remove(this);
}

// A target texture is used whole and `rect` is ignored. Without a render world the screen counts
// as 1920 by 1080, so aspect() still has a size to work with.
Vec2 Camera::pixelSize() const {
  if (targetTexture) return Vec2(targetTexture->width(), targetTexture->height());
  Vec2 screen(1920, 1080);
  if (auto* w = RenderWorld::Of(engine())) screen = Vec2(w->screen().width(), w->screen().height());
  return screen * Vec2(rect.z, rect.w);
}

// Zero or a negative value set by SetAspect counts as unset. A target of zero height gives 1
// rather than a division by zero.
float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  const Vec2 size = pixelSize();
  return size.y > 0 ? size.x / size.y : 1.0f;
}

// The object's scale is left out of the pose, so scaling a camera or its parents does not stretch
// the view.
Mat4 Camera::worldToCameraMatrix() const {
  const Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

// Viewport 0..1 becomes -1..1 about the centre: 0.5 gives 0 and 0.75 gives 0.5.
Ray Camera::ViewportPointToRay(Vec3 p) const {
  const Vec2 ndc(p.x * 2 - 1, p.y * 2 - 1);
  const Quat rot = transform().rotation();
  Ray r;
  if (orthographic) {
    const Vec3 local(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, nearClipPlane);
    r.origin = transform().position() + rot * local;
    r.direction = rot * math::kForward;
    return r;
  }
  const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  const Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
  // `local` has a depth of 1 before normalising, so multiplying by the near distance puts the
  // origin exactly on the near plane.
  r.origin = transform().position() + rot * (local * nearClipPlane);
  r.direction = glm::normalize(rot * local);
  return r;
}

Ray Camera::ScreenPointToRay(Vec3 s) const {
  const Vec2 size = pixelSize();
  // Dividing the size by the rect's share recovers the full screen. With a 1920 wide screen and a
  // rect of x 0.5, width 0.5, the size is 960 and the offset 960, so pixel 1440 maps to viewport
  // 0.5.
  const Vec2 offset = targetTexture ? Vec2(0.0f) : Vec2(rect.x, rect.y) * (size / Vec2(rect.z, rect.w));
  return ViewportPointToRay(Vec3((Vec2(s) - offset) / size, s.z));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  if (orthographic) {
    return Vec3(local.x / (orthographicSize * aspect()) * 0.5f + 0.5f,
                local.y / orthographicSize * 0.5f + 0.5f, local.z);
  }
  const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  // Keeps the division finite for points level with the camera. The returned z is the unaltered
  // depth; when it is negative the point lies behind and x and y come out mirrored, so check z
  // first.
  const float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
  return Vec3(local.x / (z * tanHalf * aspect()) * 0.5f + 0.5f, local.y / (z * tanHalf) * 0.5f + 0.5f,
              local.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Vec2 size = pixelSize();
  const Vec2 offset = targetTexture ? Vec2(0.0f) : Vec2(rect.x, rect.y) * (size / Vec2(rect.z, rect.w));
  return Vec3(Vec2(v) * size + offset, v.z);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 p) const {
  const Ray r = ViewportPointToRay(p);
  // The ray already starts on the near plane: with near 0.3, a depth of 5 leaves 4.7 to travel.
  if (orthographic) return r.origin + r.direction * (p.z - nearClipPlane);
  // z is the distance along the view axis, not along the ray.
  const Vec3 fwd = transform().rotation() * math::kForward;
  // The cosine between ray and view axis. At 0.8, a depth of 4 means going 5 along the ray.
  const float along = glm::dot(r.direction, fwd);
  return transform().position() + r.direction * (p.z / along);
}

}  // namespace nw
