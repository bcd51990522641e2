#include "game/atmosphere/CalmEmergency.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(CalmEmergency)

void CalmEmergency::Describe(nw::TypeBuilder<CalmEmergency>& t) { t.Base<LightBehavior>(); }

void CalmEmergency::Step(double t) {
  const float f = Fraction(t);
  timePassed_ = f;
  SetBrightness(0.7f - 0.3f * std::sin(std::numbers::pi_v<float> * f));
}
