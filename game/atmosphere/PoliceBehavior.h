#pragma once
// A police-style light: every `timeBetween` seconds it swaps between its own colour and
// `secondColor` and jumps `distanceBetween` along its parent's x axis and back; with `blink` it
// also pulses fast.
#include "game/atmosphere/LightBehavior.h"

class PoliceBehavior : public LightBehavior {
  NW_COMPONENT(PoliceBehavior)
 public:
  static void Describe(nw::TypeBuilder<PoliceBehavior>& t);
  void Start() override;

  float timeBetween = 0.7f;
  nw::Color secondColor{0, 0, 1, 1};
  float distanceBetween = 1;
  bool blink = false;
  float blinkFrequency = 45;

  bool showsOwnColor() const { return ownColor_; }

 protected:
  void Step(double t) override;

 private:
  bool ownColor_ = true;
  nw::Vec3 home_{0.0f};
  double nextSwitch_ = 0;
};
