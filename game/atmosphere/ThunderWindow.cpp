/*
 * Replaces Thunder's random flicker with a sine whose rate is drawn on the first step of a flash
 * and held in k_ until the next one.
 */
#include "game/atmosphere/ThunderWindow.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(ThunderWindow)

void ThunderWindow::Describe(nw::TypeBuilder<ThunderWindow>& t) {
  t.Summary(
      "Lightning seen through a window, without thunder: each flash blinks 1.5, 3 or 4.5 times a second, drawn at "
      "the flash's start.");
  t.Base<LightBehavior>()
      .Field("timeBetween", &ThunderWindow::timeBetween)
      .Field("minFlashes", &ThunderWindow::minFlashes_)
      .Field("maxFlashes", &ThunderWindow::maxFlashes_)
      .Field("amplitude", &ThunderWindow::amplitude_);
}

float ThunderWindow::FlashBrightness(double t, bool first) {
  // A draw of 2 times an amplitude of 3 gives 6, and sin(6 pi t) repeats three times a second.
  if (first) k_ = random().Range(minFlashes_, maxFlashes_) * static_cast<int>(amplitude_);
  return static_cast<float>(std::sin(std::numbers::pi * k_ * t));
}
