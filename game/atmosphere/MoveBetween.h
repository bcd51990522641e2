#pragma once
// A light that glides to `targetLocation` and back, a leg every `secondsBetween` seconds.
// Without a target it glides to the world origin.
#include "game/atmosphere/Lerping.h"

class MoveBetween : public Lerping {
  NW_COMPONENT(MoveBetween)
 public:
  static void Describe(nw::TypeBuilder<MoveBetween>& t);
  void Start() override;

  nw::Ref<nw::GameObject> targetLocation;

 protected:
  void Leg() override;
  virtual const char* missingTargetLine() const { return "ERROR: targetLocation was null, MoveBetween"; }
};
