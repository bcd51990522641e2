#pragma once
// A lamp that rests, and now and then falls into a flicker of random length before it settles
// dark, bright, or either. With `restrict`, flickers come at least `restrictValue` seconds apart.
#include "game/atmosphere/LightBehavior.h"

class FlickerBehavior : public LightBehavior {
  NW_COMPONENT(FlickerBehavior)
 public:
  enum class stayList { StayDark = 0, StayBright = 1, Randomize = 2 };

  static void Describe(nw::TypeBuilder<FlickerBehavior>& t);
  void Start() override;

  stayList currentStay = stayList::StayDark;
  float frequency = 28;
  float minimumValue = 0;
  float chanceToFlicker = 0.1f;  // each tick, while resting
  float maxFlickerTime = 1;
  bool restrict = false;
  float restrictValue = 1;

  bool flickering() const { return flickering_; }

 protected:
  void Step(double t) override;

 private:
  float RestingLevel();
  void EndFlicker();

  float minFlickerTime_ = 0.001f;
  bool flickering_ = false;
  float stopFlickering_ = 0;
  float stopRestrict_ = 0;
  float newTimeValue_ = 0;
  float randomValue_ = 0;
};
