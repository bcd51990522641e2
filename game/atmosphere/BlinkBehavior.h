#pragma once
// A lamp that switches every `frequency` seconds: on and off, or between its own colour and a
// second one. It judges what it shows by the light's colour itself, so a lamp that another
// behaviour recoloured is switched back to full.
#include "game/atmosphere/LightBehavior.h"

class BlinkBehavior : public LightBehavior {
  NW_COMPONENT(BlinkBehavior)
 public:
  enum class typeList { OnOff = 0, ColorChange = 1 };

  static void Describe(nw::TypeBuilder<BlinkBehavior>& t);
  void Start() override;

  typeList currentType = typeList::OnOff;
  bool startBright = true;
  float frequency = 1;  // seconds between switches, kept within 0..100
  float minimumValue = 0;
  nw::Color secondColor{1, 0, 0, 1};

 protected:
  void Step(double t) override;

 private:
  void Switch();
  double nextSwitch_ = 0;
};
