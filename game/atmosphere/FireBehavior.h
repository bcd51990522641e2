#pragma once
// The configurable fire: a flicker of set depth and speed, optionally a second mode it switches
// to on a timetable or at random, gusts of wind, and a light that wanders about its place.
#include "game/atmosphere/LightBehavior.h"

class FireBehavior : public LightBehavior {
  NW_COMPONENT(FireBehavior)
 public:
  static void Describe(nw::TypeBuilder<FireBehavior>& t);
  void Start() override;

  float fireIntensity = 0.01f;  // kept within 0.01..0.1
  float frequency = 0.01f;      // kept within 0.01..1
  bool dualMode = false;
  float dualFireIntensity = 0.01f;
  float dualFrequency = 0.01f;
  bool randomDual = false;
  float mode1Time = 1;
  float mode2Time = 1;
  float chanceOfSwitch = 0.5f;
  float changeFrequency = 1;
  bool windSimulation = false;
  float windFrequency = 0.01f;  // kept within 0.01..0.1: the chance of a gust each tick
  float windStrength = 1.01f;   // kept within 1.01..2.3
  bool moveAround = false;
  float moveDistance = 0.01f;   // kept within 0.01..0.25

  bool mode1() const { return mode1_; }
  float lightChangeIntensity() const { return lightChangeIntensity_; }

 protected:
  void Step(double t) override;

 private:
  void SwitchModes(double t);

  float remainder_ = 0;
  float randomValue_ = 0;
  nw::Vec3 originalPosition_{0.0f};
  float lightChangeIntensity_ = 0;
  bool mode1_ = true;
  float newTimeValue_ = 0;
  float changeOn_ = 0;
  float goBackOn_ = 0;
  bool gust_ = false;
};
