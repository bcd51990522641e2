/*
 * Fades the lid image with two routines started together: one moves the alpha frame by frame, the
 * other sets the exact end value once the time is up.
 */
#include "game/player/Eyes.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

NW_REGISTER_COMPONENT(Eyes)

void Eyes::Describe(nw::TypeBuilder<Eyes>& t) {
  t.Summary("The eyelids: a full-screen image that fades the view closed and open.");
  t.Field("myImage", &Eyes::myImage)
      .Field("maxAlpha", &Eyes::maxAlpha)
      .Field("minAlpha", &Eyes::minAlpha)
      .Field("time", &Eyes::time)
      .Op("OpenEyes", &Eyes::OpenEyes)
      .Op("CloseEyes", &Eyes::CloseEyes)
      .Op("FadeAlpha", &Eyes::FadeAlpha)
      .Op("SetAlpha", &Eyes::SetAlpha);
}

void Eyes::Awake() { myImage = GetComponent<nw::Image>(); }

void Eyes::CloseEyes() { FadeAlpha(maxAlpha, time); }

void Eyes::OpenEyes() { FadeAlpha(minAlpha, time); }

void Eyes::FadeAlpha(float aValue, float nextTime) {
  // A new fade replaces the running one; two would fight over the lid.
  StopRoutine(fade_);
  // Left running, the old fade's delayed set would jump the lid to the old target in the middle of
  // the new fade.
  StopRoutine(settle_);
  fade_ = StartRoutine(ImageFade(aValue, nextTime));
  settle_ = StartRoutine(SetAlphaAfter(aValue, nextTime));
}

void Eyes::SetAlpha(float aValue) {
  if (myImage) myImage->SetAlpha(aValue);
}

nw::Routine Eyes::ImageFade(float target, float duration) {
  if (!myImage) co_return;
  // Starting from the current colour lets an interrupted fade turn round without a jump.
  const nw::Color from = myImage->color;
  const nw::Color to(from.r, from.g, from.b, target);
  double t = 0;
  // The end value is never written here: with duration 1 and frames of 0.25 the steps are 0, 0.25,
  // 0.5 and 0.75, and SetAlphaAfter supplies the last.
  while (t < 1) {
    if (!myImage) co_return;
    myImage->SetColor(nw::math::Lerp(from, to, static_cast<float>(t)));
    co_await nw::NextFrame();
    t += duration > 0 ? engine().time().deltaTime / duration : 1.0;
  }
}

nw::Routine Eyes::SetAlphaAfter(float aValue, float delay) {
  co_await nw::Wait(delay);
  SetAlpha(aValue);
}
