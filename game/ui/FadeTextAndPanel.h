#pragma once
// Fades a text and the panel behind it together (the panel takes the text's colour). A new show
// or hide replaces the one still running, so a hide issued during a long show is not undone when
// the show's end arrives.
#include "engine/core/Component.h"

namespace nw {
class Image;
class Text;
}  // namespace nw

class FadeTextAndPanel : public nw::Component {
  NW_COMPONENT(FadeTextAndPanel)
 public:
  static void Describe(nw::TypeBuilder<FadeTextAndPanel>& t);
  void Awake() override;

  void ShowtTxt(float time);
  void HideTxt(float time);
  void SetAlpha(float aValue);
  nw::Routine FadeToAlpha(float aValue, float aTime);
  nw::Routine WaitAndSet(float alpha, float time);

  float maxAlpha = 1;
  float minAlpha = 0;

 private:
  void Fade(float target, float time);
  nw::Ref<nw::Text> myTxt_;
  nw::Ref<nw::Image> myImg_;
  nw::RoutineHandle fade_, land_;
};
