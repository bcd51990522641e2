#pragma once
// A torch's quick waver: between 90 and 100 % of its colour, four times a second.
#include "game/atmosphere/LightBehavior.h"

class Torch : public LightBehavior {
  NW_COMPONENT(Torch)
 public:
  static void Describe(nw::TypeBuilder<Torch>& t);

 protected:
  void Step(double t) override;
};
