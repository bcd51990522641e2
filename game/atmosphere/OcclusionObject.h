#pragma once
// A prop drawn only while at least one of its colliders is inside the camera's view volume (see
// ColliderOcclusion); hidden from its start until then.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class Collider;
class Renderer;
}  // namespace nw

class OcclusionObject : public nw::Component {
  NW_COMPONENT(OcclusionObject)
 public:
  static void Describe(nw::TypeBuilder<OcclusionObject>& t);
  void Start() override;

  void UpdateCol(bool add);
  void Show();
  void Hide();

  bool visible() const { return visible_; }
  int colInSight() const { return colInSight_; }

 private:
  void UpdateVisibility();
  void SetRenderers(bool on);
  std::vector<nw::Ref<nw::Renderer>> rens_;
  std::vector<nw::Ref<nw::Collider>> cols_;
  int colInSight_ = 0;
  bool visible_ = true;
};
