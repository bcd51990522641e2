#pragma once
// A lamp that goes between full and `minimumValue` every `timeBetween` seconds.
#include "game/atmosphere/LightBehavior.h"

class Blink : public LightBehavior {
  NW_COMPONENT(Blink)
 public:
  static void Describe(nw::TypeBuilder<Blink>& t);
  void Awake() override;
  void Start() override;

  float minimumValue = 0;
  float timeBetween = 1;
  bool startBright = true;

 protected:
  void Step(double t) override;

 private:
  double nextSwitch_ = 0;
};
