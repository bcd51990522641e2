/*
 * Holds the flashlight's on/off state, its flicker settings and the handle of its running
 * schedule.
 */
#pragma once
// The flashlight: a light with random flicker bursts.
#include "engine/core/Component.h"

namespace nw {
class Light;
}

class Flashlight : public nw::Component {
  NW_COMPONENT(Flashlight)
 public:
  static void Describe(nw::TypeBuilder<Flashlight>& t);

  void Start() override;
  void Update() override;

  void TurnOn();
  void TurnOff();
  void Switch();
  void resetIntensity();

  float MinTime = 0.03f;
  float MaxTime = 0.1f;
  float MinIntensity = 0;
  float MaxIntensity = 2;
  bool BlinkOn = false;
  // Time left until the next brightness draw; it runs down only during a burst.
  float pauseTime = 0;
  bool RandomFlicker = true;
  // Start overwrites this with the light's own intensity.
  float origInt = 0;
  bool active = false;
  nw::Ref<nw::Light> light;

 private:
  nw::Routine FlickerSchedule();
  nw::RoutineHandle schedule_;
};
