#pragma once
// A lamp that sags as the ghost comes near: full brightness while she is farther than
// `dimDistance`, down to `minimumFactor` of its own intensity once she is within `darkDistance`.
// She counts only on the lamp's own floor. It works on the light's intensity, so it stacks with a behaviour that animates the colour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class Light;
}
class Ghost;

class GhostDimmer : public nw::Component {
  NW_COMPONENT(GhostDimmer)
 public:
  static void Describe(nw::TypeBuilder<GhostDimmer>& t);
  static constexpr float kOtherFloor = 3.2f;  // metres of height between her and the lamp
  void Awake() override;
  void Update() override;

  float dimDistance = 7;
  float darkDistance = 2;
  float minimumFactor = 0.15f;

  float factor() const { return factor_; }

 private:
  nw::Ref<nw::Light> light_;
  nw::Ref<Ghost> ghost_;
  float intensity_ = 1;  // as authored
  float factor_ = 1;
};
