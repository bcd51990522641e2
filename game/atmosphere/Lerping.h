#pragma once
// The base of the lamps that fade between two colours or glide between two places. A leg takes
// `secondsBetween` seconds of game time; at its end the timer starts over and the direction
// turns.
#include "game/atmosphere/LightBehavior.h"

class Lerping : public LightBehavior {
  NW_COMPONENT(Lerping)
 public:
  static void Describe(nw::TypeBuilder<Lerping>& t);
  void Start() override;

  float secondsBetween = 1;

  nw::Vec3 originalPosition() const { return originalPosition_; }
  nw::Vec3 secondPosition() const { return secondPosition_; }
  float timer() const { return timer_; }
  bool movingTowardSecond() const { return movingTowardSecond_; }

 protected:
  void Initialize();
  void Calculate(float seconds);
  void ChangeTimer(double deltaTime);
  void Step(double t) override;
  // The member's work for the frame, after the timer moved on.
  virtual void Leg() = 0;

  nw::Vec3 originalPosition_{0.0f};
  nw::Vec3 secondPosition_{0.0f};

 private:
  float changeInTimer_ = 1;  // timer progress per second
  bool movingTowardSecond_ = true;
  float timer_ = 0;
};
