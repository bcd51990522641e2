#pragma once
// A lamp that fades to `secondColor` and jumps back to its own colour at the end of every leg.
#include "game/atmosphere/DualColor.h"

class DualColorSimple : public DualColor {
  NW_COMPONENT(DualColorSimple)
 public:
  static void Describe(nw::TypeBuilder<DualColorSimple>& t);

 protected:
  void Leg() override;
};
