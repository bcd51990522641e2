/*
 * Sends the fraction of the second through half a sine wave, so the end of one second meets the
 * start of the next without a jump.
 */
#include "game/atmosphere/IntenseEmergency.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(IntenseEmergency)

void IntenseEmergency::Describe(nw::TypeBuilder<IntenseEmergency>& t) {
  t.Summary("An emergency lamp that goes from full to dark and back once a second.");
  t.Base<LightBehavior>();
}

void IntenseEmergency::Step(double t) {
  const float f = Fraction(t);
  timePassed_ = f;
  SetBrightness(1 - std::sin(std::numbers::pi_v<float> * f));
}
