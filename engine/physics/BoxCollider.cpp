/*
 * Turns a box size and the object's scale into a Bullet box shape.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"

namespace nw {

NW_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Summary("A box of `size`, centred on `center`, in the object's local space.");
  t.Base<Collider>().Field("size", &BoxCollider::size_)
      .Means("the box's size in the object's space").Range(0, 100000);
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale) const {
  // Bullet takes half extents; the absolute value keeps them from going negative under a mirrored
  // scale.
  const Vec3 half = glm::abs(size_ * scale) * 0.5f;
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // Thin boxes (wall panels, shelves) would lose their whole thickness to the default margin.
  const float smallest = std::min(half.x, std::min(half.y, half.z));
  // A panel 0.02 thick has a half extent of 0.01 and gets a margin of 0.005; from a half extent of
  // 0.08 upwards it stays 0.04.
  shape->setMargin(std::min(0.04f, smallest * 0.5f));
  return shape;
}

}  // namespace nw
