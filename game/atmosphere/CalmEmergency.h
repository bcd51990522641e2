#pragma once
// An emergency lamp that dips from 70 to 40 % and back once a second.
#include "game/atmosphere/LightBehavior.h"

class CalmEmergency : public LightBehavior {
  NW_COMPONENT(CalmEmergency)
 public:
  static void Describe(nw::TypeBuilder<CalmEmergency>& t);

 protected:
  void Step(double t) override;
};
