#pragma once
// A light that glides to `targetLocation` and jumps back at the end of every leg.
#include "game/atmosphere/MoveBetween.h"

class MoveOneWay : public MoveBetween {
  NW_COMPONENT(MoveOneWay)
 public:
  static void Describe(nw::TypeBuilder<MoveOneWay>& t);

 protected:
  void Leg() override;
  const char* missingTargetLine() const override { return "ERROR: targetLocation was null, MoveOneWay"; }
};
