#pragma once
// Fades the sprite on its own object linearly to a target alpha, landing exactly on it (the
// intro map's tiles). One fade at a time: a new one stops the old and starts from where it stood.
#include "engine/core/Component.h"

namespace nw {
class SpriteRenderer;
}

class FadeTo : public nw::Component {
  NW_COMPONENT(FadeTo)
 public:
  static void Describe(nw::TypeBuilder<FadeTo>& t);
  void Awake() override;

  void setMaxAlpha();
  void setMinAlpha();
  nw::Routine FadeToAlpha(float aValue, float aTime);
  nw::Routine SetAlpha(float aValue);
  nw::Routine AutoLoop();
  bool busy() const { return busy_; }

  float maxAlpha = 1;
  float minAlpha = 0;
  float time = 1;
  bool _autoLoop = false;
  bool _fadeInOnStart = false;
  bool _fadeOutOnStart = false;

 private:
  void StartFade(float target);
  nw::Ref<nw::SpriteRenderer> spriteRen_;
  nw::Color origCol_{1.0f};
  bool busy_ = false;
  nw::RoutineHandle fadeRoutine_;
};
