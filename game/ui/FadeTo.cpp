/*
 * Awake records the sprite's colour, and every later write keeps its red, green and blue and
 * changes only the alpha. The two set calls go through StartFade, which keeps a single fade
 * running, and AutoLoop drives those same calls in turn.
 */
#include "game/ui/FadeTo.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

NW_REGISTER_COMPONENT(FadeTo)

void FadeTo::Describe(nw::TypeBuilder<FadeTo>& t) {
  t.Summary(
      "Fades the sprite on its own object linearly to a target alpha, landing exactly on it (the intro map's "
      "tiles).");
  t.Field("maxAlpha", &FadeTo::maxAlpha)
      .Field("minAlpha", &FadeTo::minAlpha)
      .Field("time", &FadeTo::time)
      .Field("_autoLoop", &FadeTo::_autoLoop)
      .Field("_fadeInOnStart", &FadeTo::_fadeInOnStart)
      .Field("_fadeOutOnStart", &FadeTo::_fadeOutOnStart)
      .Field("_busy", &FadeTo::busy_)
      .Op("setMaxAlpha", &FadeTo::setMaxAlpha)
      .Op("setMinAlpha", &FadeTo::setMinAlpha);
}

void FadeTo::Awake() {
  spriteRen_ = GetComponent<nw::SpriteRenderer>();
  if (spriteRen_) origCol_ = spriteRen_->color;
  if (_autoLoop) StartRoutine(AutoLoop());
  if (_fadeInOnStart) setMaxAlpha();
  // With both start flags set, this fade replaces the fade in that was just started, so the sprite
  // ends at minAlpha.
  if (_fadeOutOnStart) setMinAlpha();
}

void FadeTo::setMaxAlpha() { StartFade(maxAlpha); }
void FadeTo::setMinAlpha() { StartFade(minAlpha); }

void FadeTo::StartFade(float target) {
  StopRoutine(fadeRoutine_);
  fadeRoutine_ = StartRoutine(FadeToAlpha(target, time));
}

nw::Routine FadeTo::FadeToAlpha(float aValue, float aTime) {
  if (!spriteRen_) co_return;
  // A fade stopped midway never reaches its own reset; the fade that replaces it sets the flag
  // again and clears it at its end.
  busy_ = true;
  const float from = spriteRen_->color.a;
  for (float t = 0; t < 1;) {
    if (auto* s = spriteRen_.get()) s->color = nw::Color(nw::Vec3(origCol_), from + (aValue - from) * t);
    co_await nw::NextFrame();
    // An aTime of 0 makes t leave the range after one pass, so the target is set on the next
    // frame.
    t += static_cast<float>(engine().time().deltaTime) / aTime;
  }
  // The loop exits as soon as t reaches 1, before writing that value, so the target is set here.
  if (auto* s = spriteRen_.get()) s->color = nw::Color(nw::Vec3(origCol_), aValue);
  busy_ = false;
  co_await nw::NextFrame();
}

nw::Routine FadeTo::SetAlpha(float aValue) {
  if (auto* s = spriteRen_.get()) s->color = nw::Color(nw::Vec3(origCol_), aValue);
  co_await nw::NextFrame();
}

nw::Routine FadeTo::AutoLoop() {
  // Sub runs the reset to its end first, so the loop begins from a transparent sprite.
  co_await nw::Sub(SetAlpha(0));
  while (true) {
    setMaxAlpha();
    // The wait equals the fade's length. If the fade is a frame late, the next set call stops it
    // and goes on from the alpha it had reached.
    co_await nw::Wait(time);
    setMinAlpha();
    co_await nw::Wait(time);
    co_await nw::NextFrame();
  }
}
