/*
 * Switches a light between its stored brightness and zero, and makes it flicker now and then.
 * FlickerSchedule decides when a burst begins and ends by setting BlinkOn; Update does the
 * flickering while that flag is up.
 */
#include "game/player/Flashlight.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Light.h"

NW_REGISTER_COMPONENT(Flashlight)

void Flashlight::Describe(nw::TypeBuilder<Flashlight>& t) {
  t.Summary("The flashlight: a light with random flicker bursts.");
  t.Field("MinTime", &Flashlight::MinTime)
      .Field("MaxTime", &Flashlight::MaxTime)
      .Field("MinIntensity", &Flashlight::MinIntensity)
      .Field("MaxIntensity", &Flashlight::MaxIntensity)
      .Field("BlinkOn", &Flashlight::BlinkOn)
      .Field("pauseTime", &Flashlight::pauseTime)
      .Field("RandomFlicker", &Flashlight::RandomFlicker)
      .Field("origInt", &Flashlight::origInt)
      .Field("active", &Flashlight::active)
      .Field("_Light", &Flashlight::light)
      .Op("TurnOn", &Flashlight::TurnOn)
      .Op("TurnOff", &Flashlight::TurnOff)
      .Op("Switch", &Flashlight::Switch)
      .Op("resetIntensity", &Flashlight::resetIntensity);
}

void Flashlight::Start() {
  if (!light) light = GetComponentInChildren<nw::Light>(true);
  // Read before TurnOn, which writes this value back to the light.
  origInt = light ? light->intensity : 0;
  TurnOn();
}

void Flashlight::TurnOn() {
  active = true;
  // Turning on a light that is on keeps one flicker schedule, not two.
  StopRoutine(schedule_);
  schedule_ = StartRoutine(FlickerSchedule());
  if (light) light->intensity = origInt;
}

void Flashlight::TurnOff() {
  // Stopping the routines can cut a burst short before it clears this flag itself; left up, Update
  // would light the lamp again.
  BlinkOn = false;
  active = false;
  StopAllRoutines();
  if (light) light->intensity = 0;
}

void Flashlight::Switch() {
  if (active)
    TurnOff();
  else
    TurnOn();
}

void Flashlight::resetIntensity() {
  if (light) light->intensity = origInt;
}

void Flashlight::Update() {
  if (!BlinkOn) return;
  pauseTime -= static_cast<float>(engine().time().deltaTime);
  if (pauseTime > 0) return;
  nw::Random& random = engine().random();
  // By default a new brightness between 0 and 2 is drawn after every 0.03 to 0.1 of waiting.
  pauseTime = random.Range(MinTime, MaxTime);
  if (light) light->intensity = random.Range(MinIntensity, MaxIntensity);
}

nw::Routine Flashlight::FlickerSchedule() {
  // The flag is read between bursts only; once it is false the routine ends, and a new schedule
  // needs TurnOn.
  while (RandomFlicker) {
    co_await nw::Wait(engine().random().Range(10, 119));
    BlinkOn = true;
    co_await nw::Wait(engine().random().Range(0, 4));
    BlinkOn = false;
    // Without this the light would stay at the last random brightness of the burst.
    resetIntensity();
  }
}
