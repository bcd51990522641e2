#pragma once
// A failing bulb: each tick it is at full in `flickerFrequency` out of a hundred draws (plus
// one), and at `minimumValue` otherwise.
#include "game/atmosphere/LightBehavior.h"

class Flicker : public LightBehavior {
  NW_COMPONENT(Flicker)
 public:
  static void Describe(nw::TypeBuilder<Flicker>& t);
  void Start() override;

  float minimumValue = 0.5f;  // kept within 0..1
  int flickerFrequency = 15;  // kept within 0..100

 protected:
  void Step(double t) override;
};
