#pragma once
// The eyelids: a full-screen image that fades the view closed and open.
#include "engine/core/Component.h"

namespace nw {
class Image;
}

class Eyes : public nw::Component {
  NW_COMPONENT(Eyes)
 public:
  static void Describe(nw::TypeBuilder<Eyes>& t);

  void Awake() override;

  void OpenEyes();
  void CloseEyes();
  void FadeAlpha(float aValue, float nextTime);
  void SetAlpha(float aValue);

  nw::Ref<nw::Image> myImage;
  float maxAlpha = 1;
  float minAlpha = 0;
  float time = 1;

 private:
  nw::Routine ImageFade(float target, float duration);
  nw::Routine SetAlphaAfter(float aValue, float delay);
  nw::RoutineHandle fade_, settle_;
};
