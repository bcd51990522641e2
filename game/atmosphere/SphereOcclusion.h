#pragma once
// Distance culling around the camera: a sphere trigger as large as the camera sees far; what
// comes within it is drawn, what leaves it is not.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class Collider;
class SphereCollider;
}  // namespace nw

class SphereOcclusion : public nw::Component {
  NW_COMPONENT(SphereOcclusion)
 public:
  static void Describe(nw::TypeBuilder<SphereOcclusion>& t);
  // At start, once every camera is enabled and the main one can be told.
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override { Switch(other, true); }
  void OnTriggerExit(nw::Collider& other) override { Switch(other, false); }

 private:
  static void Switch(nw::Collider& other, bool on);
  nw::Ref<nw::SphereCollider> col_;
};
