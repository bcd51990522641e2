/*
 * Start clamps the settings; Step draws a new level on a tick and sets the held level on every
 * call, so the light is steady between ticks.
 */
#include "game/atmosphere/Flicker.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Flicker)

void Flicker::Describe(nw::TypeBuilder<Flicker>& t) {
  t.Summary(
      "A failing bulb: each tick it is at full in `flickerFrequency` out of a hundred draws (plus one), and at "
      "`minimumValue` otherwise.");
  t.Base<LightBehavior>()
      .Field("minimumValue", &Flicker::minimumValue)
      .Field("flickerFrequency", &Flicker::flickerFrequency);
}

void Flicker::Start() {
  minimumValue = std::clamp(minimumValue, 0.0f, 1.0f);
  flickerFrequency = std::clamp(flickerFrequency, 0, 100);
}

void Flicker::Step(double t) {
  timePassed_ = static_cast<float>(t);
  // The comparison includes the limit: 15 accepts the sixteen draws 0 to 15, and 0 still accepts a
  // draw of 0.
  if (NewTick(t)) changeValue_ = random().Range(0, 99) <= flickerFrequency ? 1 : minimumValue;
  SetBrightness(changeValue_);
}
