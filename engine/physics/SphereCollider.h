#pragma once
// A sphere of `radius` around `center`; the largest axis of the scale scales it.
#include "engine/physics/Collider.h"

namespace nw {

class SphereCollider : public Collider {
  NW_COMPONENT(SphereCollider)

 public:
  static void Describe(TypeBuilder<SphereCollider>& t);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace nw
