#pragma once
// A capsule: `height` end to end (caps included), `radius`, along the local axis `direction`
// (0 = X, 1 = Y, 2 = Z).
#include "engine/physics/Collider.h"

namespace nw {

class CapsuleCollider : public Collider {
  NW_COMPONENT(CapsuleCollider)

 public:
  static void Describe(TypeBuilder<CapsuleCollider>& t);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace nw
