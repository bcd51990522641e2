/*
 * Steps the image's alpha towards a target in a routine, one step a frame. FadeIn and FadeOut
 * differ only in the target they give StartFade, which swaps the running routine for a new one.
 * Awake has to find the image first, since FadeToAlpha ends at once without it.
 */
#include "game/ui/ImageFade.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

NW_REGISTER_COMPONENT(ImageFade)

void ImageFade::Describe(nw::TypeBuilder<ImageFade>& t) {
  t.Summary(
      "Fades the image on its own object (the damage overlays) toward a target alpha, fast at first and settling "
      "at the end.");
  t.Field("maxAlpha", &ImageFade::maxAlpha)
      .Field("minAlpha", &ImageFade::minAlpha)
      .Field("time", &ImageFade::time)
      .Field("fadeInOnStart", &ImageFade::fadeInOnStart)
      .Field("fadeOutOnStart", &ImageFade::fadeOutOnStart)
      .Op("FadeIn", &ImageFade::FadeIn)
      .Op("FadeOut", &ImageFade::FadeOut)
      .Op("SetAlpha", &ImageFade::SetAlpha);
}

void ImageFade::Awake() { myImage_ = GetComponent<nw::Image>(); }

void ImageFade::Start() {
  // With both flags set the fade in wins, because its StartFade stops the fade out begun here.
  if (fadeOutOnStart) FadeOut();
  if (fadeInOnStart) FadeIn();
}

void ImageFade::FadeIn() { StartFade(maxAlpha); }
void ImageFade::FadeOut() { StartFade(minAlpha); }

void ImageFade::StartFade(float target) {
  // Two routines left running would both write the alpha, each from its own copy of the colour.
  StopRoutine(fadeRoutine_);
  fadeRoutine_ = StartRoutine(FadeToAlpha(target, time));
}

void ImageFade::SetAlpha(float aValue) {
  if (nw::Image* image = myImage_.get()) image->SetAlpha(aValue);
}

nw::Routine ImageFade::FadeToAlpha(float aValue, float aTime) {
  nw::Image* image = myImage_.get();
  if (!image) co_return;
  nw::Color c = image->color;
  // From 0 to 1 with aTime 1 and frames of 0.25 s, the alpha goes 0, 0.25, 0.625, 0.906, and the
  // loop ends when t reaches 1.
  for (float t = 0; t < 1;) {
    // From the alpha of the last step, not from the start: the ease of the overlays.
    c.a = c.a + (aValue - c.a) * t;
    // The colour written is this routine's own copy, so an alpha set from outside during the fade
    // is replaced at the next step.
    if (nw::Image* live = myImage_.get()) live->SetColor(c);
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / aTime;
  }
}
