/*
 * Swaps a light's colour and place on a game-time schedule. Start() records the home position and
 * the first switch time; Step() flips the state when that time comes and, with blink, rewrites the
 * colour every frame.
 */
#include "game/atmosphere/PoliceBehavior.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

NW_REGISTER_COMPONENT(PoliceBehavior)

void PoliceBehavior::Describe(nw::TypeBuilder<PoliceBehavior>& t) {
  t.Summary(
      "A police-style light: every `timeBetween` seconds it swaps between its own colour and `secondColor` and "
      "jumps `distanceBetween` along its parent's x axis and back; with `blink` it also pulses fast.");
  t.Base<LightBehavior>()
      .Field("timeBetween", &PoliceBehavior::timeBetween)
      .Field("secondColor", &PoliceBehavior::secondColor)
      .Field("distanceBetween", &PoliceBehavior::distanceBetween)
      .Field("blink", &PoliceBehavior::blink)
      .Field("blinkFrequency", &PoliceBehavior::blinkFrequency);
}

void PoliceBehavior::Start() {
  ownColor_ = true;
  home_ = transform().localPosition();
  nextSwitch_ = now() + timeBetween;
}

void PoliceBehavior::Step(double t) {
  timePassed_ = static_cast<float>(t);
  if (t >= nextSwitch_) {
    ownColor_ = !ownColor_;
    transform().SetLocalPosition(ownColor_ ? home_ : home_ + nw::Vec3(distanceBetween, 0, 0));
    nextSwitch_ += timeBetween;
    // Swaps missed in a long gap are dropped, not replayed: with 0.7 s between swaps, one due at
    // 1.4 and t = 3.0, the sum 2.1 is already past, so the next is due at 3.7.
    if (nextSwitch_ <= t) nextSwitch_ = t + timeBetween;
    if (!blink) SetColor(ownColor_ ? originalColor() : secondColor);
  }
  if (blink) {
    // The factor swings between 0.4 and 1.0. The frequency is in radians per second, so 45 gives
    // about 7 pulses a second.
    changeValue_ = static_cast<float>(0.7 - 0.3 * std::sin(t * blinkFrequency));
    SetColor((ownColor_ ? originalColor() : secondColor) * changeValue_);
  }
}
