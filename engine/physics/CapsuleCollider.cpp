/*
 * Keeps a capsule's radius, height and axis, and builds the Bullet shape for a given scale from
 * them. The setters store the value before they call ShapeChanged; a refused axis does neither.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"

namespace nw {

NW_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Summary(
      "A capsule: `height` end to end (caps included), `radius`, along the local axis `direction` (0 = X, 1 = Y, 2 "
      "= Z).");
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::fabs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Warning("CapsuleCollider direction must be 0, 1 or 2");
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  // Clamped here too because Describe exposes the field directly, and the axis indexes `s` below.
  const int axis = std::clamp(direction_, 0, 2);
  const float along = s[axis];
  // The cross-section must stay round, so the larger of the two other scales sets it.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = radius_ * across;
  // A capsule shorter than its diameter is a sphere.
  const float straight = std::max(height_ * along - 2 * r, 0.0f);
  // Bullet takes the length between the cap centres: radius 0.5, height 2 and scale (1, 2, 3)
  // along Y give r = 1.5 and straight = 4 - 3 = 1.
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
    default: return std::make_unique<btCapsuleShape>(r, straight);
  }
}

}  // namespace nw
