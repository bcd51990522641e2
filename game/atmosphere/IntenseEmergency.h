#pragma once
// An emergency lamp that goes from full to dark and back once a second.
#include "game/atmosphere/LightBehavior.h"

class IntenseEmergency : public LightBehavior {
  NW_COMPONENT(IntenseEmergency)
 public:
  static void Describe(nw::TypeBuilder<IntenseEmergency>& t);

 protected:
  void Step(double t) override;
};
