/*
 * Start stores the sprite's colour and starts FlickerLoop, which replaces the alpha for a moment
 * and then writes the stored colour back. Without a sprite the loop is not started.
 */
#include "game/atmosphere/FlickerSprite.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

NW_REGISTER_COMPONENT(FlickerSprite)

void FlickerSprite::Describe(nw::TypeBuilder<FlickerSprite>& t) {
  t.Summary(
      "A glow or a screen that flickers now and then: after a random pause its opacity jumps to a random value for "
      "a moment, then comes back.");
  t.Field("_spriteRen", &FlickerSprite::spriteRen)
      .Field("OriginalColor", &FlickerSprite::originalColor_)
      .Field("_minBrightness", &FlickerSprite::minBrightness)
      .Field("_maxBrightness", &FlickerSprite::maxBrightness)
      .Field("_minPauseTime", &FlickerSprite::minPauseTime)
      .Field("_maxPauseTime", &FlickerSprite::maxPauseTime)
      .Field("_minFlickerDuration", &FlickerSprite::minFlickerDuration)
      .Field("_maxFlickerDuration", &FlickerSprite::maxFlickerDuration);
}

void FlickerSprite::Start() {
  if (!spriteRen) return;
  originalColor_ = spriteRen->color;
  StartRoutine(FlickerLoop());
}

nw::Routine FlickerSprite::FlickerLoop() {
  nw::Random& random = engine().random();
  for (;;) {
    co_await nw::Wait(random.Range(minPauseTime, maxPauseTime));
    // The sprite may be gone after a wait, so it is tested again each time; the routine then ends
    // for good.
    if (!spriteRen) co_return;
    nw::Color dimmed = originalColor_;
    // The draw replaces the alpha and does not scale it: a sprite stored at 0.5 becomes more
    // opaque on a draw of 0.8.
    dimmed.a = random.Range(minBrightness, maxBrightness);
    spriteRen->color = dimmed;
    co_await nw::Wait(random.Range(minFlickerDuration, maxFlickerDuration));
    if (!spriteRen) co_return;
    // This also undoes a colour set elsewhere since Start, because the stored colour is not
    // refreshed.
    spriteRen->color = originalColor_;
    co_await nw::NextFrame();
  }
}
