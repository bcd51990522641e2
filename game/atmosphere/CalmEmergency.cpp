/*
 * Shapes the fraction of the time into half a sine wave of brightness.
 */
#include "game/atmosphere/CalmEmergency.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(CalmEmergency)

void CalmEmergency::Describe(nw::TypeBuilder<CalmEmergency>& t) {
  t.Summary("An emergency lamp that dips from 70 to 40 % and back once a second.");
  t.Base<LightBehavior>();
}

void CalmEmergency::Step(double t) {
  const float f = Fraction(t);
  timePassed_ = f;
  // At f = 0 this gives 0.7, at 0.5 it gives 0.4, and near 1 it is back at 0.7.
  SetBrightness(0.7f - 0.3f * std::sin(std::numbers::pi_v<float> * f));
}
