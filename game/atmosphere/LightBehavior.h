#pragma once
// The base of the lamps that animate themselves: candles, fires, flickering bulbs, lightning. It
// keeps the light of its object and the colour the light was given in the scene; most members
// work out a brightness factor each frame and show the authored colour times that factor.
//
// Members that draw random numbers draw them once per 1/60 s of game time (a "tick") and hold the
// result in between, so a stuttering bulb looks the same at 30, 60 or 144 frames a second.
#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nw {
class Light;
class Random;
}  // namespace nw

class LightBehavior : public nw::Component {
  NW_COMPONENT(LightBehavior)
 public:
  static void Describe(nw::TypeBuilder<LightBehavior>& t);
  static constexpr double kTicksPerSecond = 60;

  void Awake() override;
  void Update() override;

  nw::Light* thisLight() const { return thisLight_.get(); }
  nw::Color originalColor() const { return originalColor_; }
  float timePassed() const { return timePassed_; }
  float changeValue() const { return changeValue_; }

 protected:
  // One frame of the member's work; runs only while the object has its light.
  virtual void Step(double t) = 0;
  // changeValue <- m, and the light shows the authored colour times m (all four channels).
  void SetBrightness(float m);
  void SetColor(nw::Color c);
  nw::Color lightColor() const;
  // True at the first frame of every new tick of game time.
  bool NewTick(double t);
  // When the latest tick began, in game time.
  double tickTime() const { return static_cast<double>(lastTick_) / kTicksPerSecond; }
  double now() const;
  nw::Random& random() const;
  static float Fraction(double t) { return static_cast<float>(t - std::floor(t)); }

  float timePassed_ = 0;
  float changeValue_ = 1;

 private:
  nw::Ref<nw::Light> thisLight_;
  nw::Color originalColor_{1.0f};
  int64_t lastTick_ = INT64_MIN;
};
