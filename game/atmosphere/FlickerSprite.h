#pragma once
// A glow or a screen that flickers now and then: after a random pause its opacity jumps to a
// random value for a moment, then comes back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nw {
class SpriteRenderer;
}

class FlickerSprite : public nw::Component {
  NW_COMPONENT(FlickerSprite)
 public:
  static void Describe(nw::TypeBuilder<FlickerSprite>& t);
  void Start() override;

  nw::Ref<nw::SpriteRenderer> spriteRen;
  float minBrightness = 0, maxBrightness = 1;
  float minPauseTime = 0.3f, maxPauseTime = 3;
  float minFlickerDuration = 0.1f, maxFlickerDuration = 0.5f;

  nw::Color originalColor() const { return originalColor_; }

 private:
  nw::Routine FlickerLoop();
  nw::Color originalColor_{1.0f};
};
