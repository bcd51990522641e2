/*
 * Supplies a sphere collider's editable radius and its Bullet shape. The stored radius stays
 * unscaled; BuildShape applies the scale, so SetRadius stores a non-negative value and then
 * reports the change.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"

namespace nw {

NW_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Summary("A sphere of `radius` around `center`; the largest axis of the scale scales it.");
  t.Base<Collider>().Field("radius", &SphereCollider::radius_)
      .Means("the sphere's radius in the object's space").Range(0, 100000);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  // Radius 0.5 under scale (1, -3, 2) gives 1.5: without the absolute values the mirrored axis
  // would lose to 2.
  return std::make_unique<btSphereShape>(radius_ * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace nw
