/*
 * Every fade is a routine that interpolates only the alpha of targetImage, over the red, green and
 * blue that Start recorded. Start must therefore run before the first fade, or the default
 * origCol_ is used in their place.
 */
#include "game/ui/FadeToImage.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

NW_REGISTER_COMPONENT(FadeToImage)

void FadeToImage::Describe(nw::TypeBuilder<FadeToImage>& t) {
  t.Summary("Fades a named image linearly to a target alpha, landing exactly on it (the main menu's fade panel).");
  t.Field("_Image", &FadeToImage::targetImage)
      .Field("maxAlpha", &FadeToImage::maxAlpha)
      .Field("minAlpha", &FadeToImage::minAlpha)
      .Field("time", &FadeToImage::time)
      .Field("_autoLoop", &FadeToImage::_autoLoop)
      .Op("setMaxAlpha", &FadeToImage::setMaxAlpha)
      .Op("setMinAlpha", &FadeToImage::setMinAlpha);
}

void FadeToImage::Start() {
  if (nw::Image* image = targetImage.get()) origCol_ = image->color;
  if (_autoLoop) StartRoutine(AutoLoop());
}

void FadeToImage::setMaxAlpha() { StartRoutine(FadeToAlpha(maxAlpha, time)); }
void FadeToImage::setMinAlpha() { StartRoutine(FadeToAlpha(minAlpha, time)); }

nw::Routine FadeToImage::FadeToAlpha(float aValue, float aTime) {
  if (!targetImage) co_return;
  // The starting alpha is read once, when the fade begins. From 1 to 0 over 2 seconds, half a
  // second in gives t = 0.25 and an alpha of 0.75.
  const float from = targetImage->color.a;
  for (float t = 0; t < 1;) {
    // The reference is looked up again on each pass, because the image may have gone while the
    // routine was waiting.
    if (nw::Image* image = targetImage.get()) image->SetColor(nw::Color(nw::Vec3(origCol_), from + (aValue - from) * t));
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / aTime;
  }
  // The last pass of the loop stays short of t = 1, so the exact target needs this write.
  if (nw::Image* image = targetImage.get()) image->SetColor(nw::Color(nw::Vec3(origCol_), aValue));
  co_await nw::NextFrame();
}

nw::Routine FadeToImage::SetAlpha(float aValue) {
  if (nw::Image* image = targetImage.get()) image->SetColor(nw::Color(nw::Vec3(origCol_), aValue));
  co_await nw::NextFrame();
}

nw::Routine FadeToImage::AutoLoop() {
  co_await nw::Sub(SetAlpha(0));
  while (true) {
    StartRoutine(FadeToAlpha(maxAlpha, time));
    co_await nw::Wait(time);
    StartRoutine(FadeToAlpha(minAlpha, time));
    co_await nw::Wait(time);
    // This gives up at least one frame per round, even when time is 0.
    co_await nw::NextFrame();
  }
}
