#pragma once
// A fire like `Fire` that swings harder in both phases.
#include "game/atmosphere/Fire.h"

class VolatileFire : public Fire {
  NW_COMPONENT(VolatileFire)
 public:
  static void Describe(nw::TypeBuilder<VolatileFire>& t);

 protected:
  float calmSwing() const override { return 0.05f; }
  float intenseSwing() const override { return 0.08f; }
};
