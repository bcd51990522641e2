/*
 * Uses the fraction of the second to choose between one draw per tick and one draw per second;
 * changeValue_ carries the level between draws.
 */
#include "game/atmosphere/HorrorFlicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(HorrorFlicker)

void HorrorFlicker::Describe(nw::TypeBuilder<HorrorFlicker>& t) {
  t.Summary(
      "A bulb that stutters wildly in the first tenth of every second (darker than dark at times), then settles on "
      "full or `minimumValue` for the rest of that second.");
  t.Base<LightBehavior>().Field("minimumValue", &HorrorFlicker::minimumValue);
}

void HorrorFlicker::Start() { minimumValue = std::clamp(minimumValue, 0.0f, 1.0f); }

void HorrorFlicker::Step(double t) {
  const float f = Fraction(t);
  timePassed_ = f;
  const bool tick = NewTick(t);
  if (f <= 0.1f) {
    // Maps a draw from 0 to 1 onto 1 down to -1, so 0.75 gives -0.5.
    if (tick) changeValue_ = 1 - 2 * random().Value();
  } else if (heldSecond_ != std::floor(t)) {
    // Marks this second as drawn, so later steps in it keep the level.
    heldSecond_ = std::floor(t);
    changeValue_ = random().Value() >= 0.5f ? 1 : minimumValue;
  }
  SetBrightness(changeValue_);
}
