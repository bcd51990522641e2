/*
 * Start sets the first flare window; Step moves it on and turns the time into brightness with a
 * sine whose depth depends on the phase.
 */
#include "game/atmosphere/Fire.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Fire)

void Fire::Describe(nw::TypeBuilder<Fire>& t) {
  t.Summary(
      "A fire that burns calmly for `calmTime` whole seconds, then flares for `intenseTime`, over and over, "
      "counted from its start.");
  t.Base<LightBehavior>().Field("calmTime", &Fire::calmTime).Field("intenseTime", &Fire::intenseTime);
}

void Fire::Start() {
  if (calmTime <= 0) calmTime = 1;
  if (intenseTime <= 0) intenseTime = 1;
  intenseFrom_ = now() + calmTime;
  intenseUntil_ = intenseFrom_ + intenseTime;
}

void Fire::Step(double t) {
  timePassed_ = static_cast<float>(t);
  // The next window is counted from the old end, not from t, so late frames add no drift: with 5
  // and 3 from time 0, flares run 5 to 8, then 13 to 16.
  if (t >= intenseUntil_) {
    intenseFrom_ = intenseUntil_ + calmTime;
    intenseUntil_ = intenseFrom_ + intenseTime;
  }
  intense_ = t >= intenseFrom_;
  const float swing = intense_ ? intenseSwing() : calmSwing();
  // The result runs between 1 and 1 - 2 * swing, so 0.94 to 1 for a swing of 0.03, at four cycles
  // a second.
  SetBrightness(static_cast<float>(1 - swing - swing * std::sin(8 * std::numbers::pi * t - 1.5)));
}
