#pragma once
// A candle's slow breath: between 92 and 100 % of its colour, once every 2 s, in step with every other candle.
#include "game/atmosphere/LightBehavior.h"

class Candle : public LightBehavior {
  NW_COMPONENT(Candle)
 public:
  static void Describe(nw::TypeBuilder<Candle>& t);

 protected:
  void Step(double t) override;
};
