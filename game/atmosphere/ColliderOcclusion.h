#pragma once
// The camera's view volume, on the player's camera rig: a convex trigger in the shape of the
// view mesh of its object; props with an OcclusionObject are drawn while they are inside it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class Collider;
class MeshCollider;
}  // namespace nw

class ColliderOcclusion : public nw::Component {
  NW_COMPONENT(ColliderOcclusion)
 public:
  static void Describe(nw::TypeBuilder<ColliderOcclusion>& t);
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override { Count(other, true); }
  void OnTriggerExit(nw::Collider& other) override { Count(other, false); }

 private:
  static void Count(nw::Collider& other, bool add);
  nw::Ref<nw::MeshCollider> col_;
};
