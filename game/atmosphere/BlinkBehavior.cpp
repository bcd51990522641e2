/*
 * Switches the lamp whenever Step finds the deadline passed. No on/off flag is kept: Switch reads
 * the light's present colour and moves to the opposite state.
 */
#include "game/atmosphere/BlinkBehavior.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(BlinkBehavior)

void BlinkBehavior::Describe(nw::TypeBuilder<BlinkBehavior>& t) {
  t.Summary("A lamp that switches every `frequency` seconds: on and off, or between its own colour and a second one.");
  t.Base<LightBehavior>()
      .Field("currentType", &BlinkBehavior::currentType)
      .Field("startBright", &BlinkBehavior::startBright)
      .Field("frequency", &BlinkBehavior::frequency)
      .Field("minimumValue", &BlinkBehavior::minimumValue)
      .Field("secondColor", &BlinkBehavior::secondColor);
}

void BlinkBehavior::Start() {
  // Clamped before the first deadline is worked out from it; at 0 the lamp switches on every Step.
  frequency = std::clamp(frequency, 0.0f, 100.0f);
  nextSwitch_ = now() + frequency;
  if (startBright) {
    SetBrightness(1);
  } else {
    SetBrightness(minimumValue);
  }
}

void BlinkBehavior::Step(double t) {
  if (t < nextSwitch_) return;
  Switch();
  nextSwitch_ += frequency;
  if (nextSwitch_ <= t) nextSwitch_ = t + frequency;
}

void BlinkBehavior::Switch() {
  // Any colour other than the original, dimmed or replaced, counts as switched away, so the next
  // switch restores the lamp.
  const bool showsOwn = lightColor() == originalColor();
  switch (currentType) {
    case typeList::OnOff:
      SetBrightness(showsOwn ? minimumValue : 1);
      return;
    case typeList::ColorChange:
      SetColor(showsOwn ? secondColor : originalColor());
      return;
  }
  // Reached only when currentType holds a number outside the enum; the light is then left as it
  // is.
  nw::Log::Error("ERROR: Unrecognized type in currentType.");
}
