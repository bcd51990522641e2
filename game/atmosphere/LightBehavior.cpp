/*
 * Drives a lamp's light: Awake() finds it and remembers its authored colour, Update() passes the
 * game time to the subclass's Step(), and the subclass shows its result through SetBrightness() or
 * SetColor(). Brightness is worked out from the remembered colour, not the current one, so factors
 * don't compound from frame to frame.
 */
#include "game/atmosphere/LightBehavior.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Light.h"

NW_REGISTER_COMPONENT(LightBehavior)

void LightBehavior::Describe(nw::TypeBuilder<LightBehavior>& t) {
  t.Summary("The base of the lamps that animate themselves: candles, fires, flickering bulbs, lightning.");
  t.Field("thisLight", &LightBehavior::thisLight_)
      .Field("originalColor", &LightBehavior::originalColor_)
      .Field("timePassed", &LightBehavior::timePassed_)
      .Field("changeValue", &LightBehavior::changeValue_);
}

void LightBehavior::Awake() {
  thisLight_ = GetComponent<nw::Light>();
  if (thisLight_) {
    originalColor_ = thisLight_->color;
  } else {
    nw::Log::Error("ERROR:");
  }
  timePassed_ = static_cast<float>(now());
  changeValue_ = 1;
}

void LightBehavior::Update() {
  if (!thisLight_) return;
  Step(now());
}

void LightBehavior::SetBrightness(float m) {
  changeValue_ = m;
  SetColor(originalColor_ * m);
}

void LightBehavior::SetColor(nw::Color c) {
  if (thisLight_) thisLight_->color = c;
}

nw::Color LightBehavior::lightColor() const { return thisLight_ ? thisLight_->color : originalColor_; }

bool LightBehavior::NewTick(double t) {
  // The floor numbers the tick: t = 0.052 gives 3 and t = 0.060 still gives 3, so the second call
  // returns false. Ticks skipped by a long frame are not made up.
  const auto tick = static_cast<int64_t>(std::floor(t * kTicksPerSecond));
  if (tick == lastTick_) return false;
  lastTick_ = tick;
  return true;
}

double LightBehavior::now() const { return engine().time().time; }

nw::Random& LightBehavior::random() const { return engine().random(); }
