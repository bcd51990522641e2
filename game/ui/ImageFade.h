#pragma once
// Fades the image on its own object (the damage overlays): each frame the alpha moves from where
// it stands towards the target by a share that grows from 0 to 1 over the fade's time, so it
// rises fast at first and settles at the end. One fade at a time: a new one replaces the old.
#include "engine/core/Component.h"
#include "game/player/OverlayFade.h"

namespace nw {
class Image;
}

class ImageFade : public nw::Component, public OverlayFade {
  NW_COMPONENT(ImageFade)
 public:
  static void Describe(nw::TypeBuilder<ImageFade>& t);
  void Awake() override;
  void Start() override;

  void FadeIn() override;
  void FadeOut() override;
  void SetAlpha(float aValue) override;
  nw::Routine FadeToAlpha(float aValue, float aTime);

  float maxAlpha = 1;
  float minAlpha = 0;
  float time = 1;
  bool fadeInOnStart = false;
  bool fadeOutOnStart = false;

 private:
  void StartFade(float target);
  nw::Ref<nw::Image> myImage_;
  nw::RoutineHandle fadeRoutine_;
};
