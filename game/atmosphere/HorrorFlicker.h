#pragma once
// A bulb that stutters wildly in the first tenth of every second (darker than dark at times),
// then settles on full or `minimumValue` for the rest of that second.
#include "game/atmosphere/LightBehavior.h"

class HorrorFlicker : public LightBehavior {
  NW_COMPONENT(HorrorFlicker)
 public:
  static void Describe(nw::TypeBuilder<HorrorFlicker>& t);
  void Start() override;

  float minimumValue = 0.6f;  // kept within 0..1

 protected:
  void Step(double t) override;

 private:
  double heldSecond_ = -1;  // the second whose resting level has been drawn
};
