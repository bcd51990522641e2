#pragma once
// A box of `size`, centred on `center`, in the object's local space.
#include "engine/physics/Collider.h"

namespace nw {

class BoxCollider : public Collider {
  NW_COMPONENT(BoxCollider)

 public:
  static void Describe(TypeBuilder<BoxCollider>& t);
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace nw
