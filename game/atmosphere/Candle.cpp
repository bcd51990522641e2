/*
 * Derives the brightness from the time alone, so no candle has a phase of its own.
 */
#include "game/atmosphere/Candle.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Candle)

void Candle::Describe(nw::TypeBuilder<Candle>& t) {
  t.Summary(
      "A candle's slow breath: between 92 and 100 % of its colour, once every 2 s, in step with every other "
      "candle.");
  t.Base<LightBehavior>();
}

void Candle::Step(double t) {
  timePassed_ = static_cast<float>(t);
  // Gives 0.96 at t = 0, 0.92 at 0.5 and 1.0 at 1.5. The sine is worked out in double to stay
  // smooth at large times.
  SetBrightness(static_cast<float>(0.96 - 0.04 * std::sin(std::numbers::pi * t)));
}
