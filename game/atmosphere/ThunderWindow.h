#pragma once
// Lightning seen through a window, without thunder: each flash blinks 1.5, 3 or 4.5 times a
// second, drawn at the flash's start.
#include "game/atmosphere/Thunder.h"

class ThunderWindow : public Thunder {
  NW_COMPONENT(ThunderWindow)
 public:
  static void Describe(nw::TypeBuilder<ThunderWindow>& t);

  int blinkRate() const { return k_; }

 protected:
  float FlashBrightness(double t, bool first) override;
  void FlashEnded() override {}

 private:
  int minFlashes_ = 1;
  int maxFlashes_ = 3;
  float amplitude_ = 3;
  int k_ = 3;
};
