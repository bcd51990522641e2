/*
 * A fade runs as two routines side by side: one steps the colour every frame, the other waits out
 * the same time and then sets the exact final alpha. Fade stops the previous pair before it starts
 * a new one.
 */
#include "game/ui/FadeTextAndPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

NW_REGISTER_COMPONENT(FadeTextAndPanel)

void FadeTextAndPanel::Describe(nw::TypeBuilder<FadeTextAndPanel>& t) {
  t.Summary("Fades a text and the panel behind it together (the panel takes the text's colour).");
  t.Field("maxAlpha", &FadeTextAndPanel::maxAlpha)
      .Field("minAlpha", &FadeTextAndPanel::minAlpha)
      .Op("ShowtTxt", &FadeTextAndPanel::ShowtTxt)
      .Op("HideTxt", &FadeTextAndPanel::HideTxt)
      .Op("SetAlpha", &FadeTextAndPanel::SetAlpha);
}

void FadeTextAndPanel::Awake() {
  myTxt_ = GetComponent<nw::Text>();
  // The search starts at the parent, so the panel may be a sibling of the text; without a parent
  // it starts at this object.
  nw::GameObject* parent = gameObject().parent();
  myImg_ = (parent ? *parent : gameObject()).GetComponentInChildren<nw::Image>(true);
}

void FadeTextAndPanel::ShowtTxt(float time) { Fade(1, time); }
void FadeTextAndPanel::HideTxt(float time) { Fade(0, time); }

void FadeTextAndPanel::Fade(float target, float time) {
  // Both handles must be stopped. A waiting routine left over from an earlier fade would still set
  // its old alpha when its time came.
  StopRoutine(fade_);
  StopRoutine(land_);
  fade_ = StartRoutine(FadeToAlpha(target, time));
  land_ = StartRoutine(WaitAndSet(target, time));
}

void FadeTextAndPanel::SetAlpha(float aValue) {
  nw::Text* text = myTxt_.get();
  if (!text) return;
  const nw::Color c(nw::Vec3(text->color), aValue);
  text->SetColor(c);
  if (nw::Image* img = myImg_.get()) img->SetColor(c);
}

nw::Routine FadeTextAndPanel::FadeToAlpha(float aValue, float aTime) {
  if (!myTxt_) co_return;
  const nw::Color from = myTxt_->color;
  const nw::Color to(nw::Vec3(from), aValue);
  // The loop ends without writing the target. With aTime 1 and frames of 0.25 s it writes at t =
  // 0, 0.25, 0.5 and 0.75, so a fade from 0 to 1 stands at 0.75 until WaitAndSet sets 1.
  for (float t = 0; t < 1;) {
    const nw::Color c = from + (to - from) * t;
    if (nw::Text* text = myTxt_.get()) text->SetColor(c);
    if (nw::Image* img = myImg_.get()) img->SetColor(c);
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / aTime;
  }
}

nw::Routine FadeTextAndPanel::WaitAndSet(float alpha, float time) {
  co_await nw::Wait(time);
  SetAlpha(alpha);
  co_await nw::NextFrame();
}
