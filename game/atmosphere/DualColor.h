#pragma once
// A lamp that fades smoothly to `secondColor` and back, a leg every `secondsBetween` seconds.
#include "game/atmosphere/Lerping.h"

class DualColor : public Lerping {
  NW_COMPONENT(DualColor)
 public:
  static void Describe(nw::TypeBuilder<DualColor>& t);
  nw::Color secondColor{0, 1, 0, 1};

 protected:
  void Leg() override;
};
