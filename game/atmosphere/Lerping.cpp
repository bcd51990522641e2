/*
 * Runs a timer from 0 to 1 that turns direction at each wrap, and hands every frame to the
 * subclass's Leg(). Start() records the starting place and the timer's rate, so a subclass that
 * overrides it has to call it too. Step() moves the timer before Leg() reads it.
 */
#include "game/atmosphere/Lerping.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

NW_REGISTER_COMPONENT(Lerping)

void Lerping::Describe(nw::TypeBuilder<Lerping>& t) {
  t.Summary("The base of the lamps that fade between two colours or glide between two places.");
  t.Base<LightBehavior>()
      .Field("secondsBetween", &Lerping::secondsBetween)
      .Field("originalPosition", &Lerping::originalPosition_)
      .Field("secondPosition", &Lerping::secondPosition_)
      .Field("changeInTimer", &Lerping::changeInTimer_)
      .Field("movingTowardSecond", &Lerping::movingTowardSecond_)
      .Field("timer", &Lerping::timer_);
}

void Lerping::Start() {
  if (secondsBetween < 0) secondsBetween = 0;
  Initialize();
  // The rate is worked out here once; a later change to secondsBetween does nothing until
  // Calculate() runs again.
  Calculate(secondsBetween);
}

void Lerping::Initialize() {
  originalPosition_ = transform().position();
  timer_ = 0;
  movingTowardSecond_ = true;
}

// A leg of 0 s lasts one frame: the step is infinite and the timer wraps at once.
void Lerping::Calculate(float seconds) { changeInTimer_ = 1 / seconds; }

void Lerping::ChangeTimer(double deltaTime) {
  timer_ += static_cast<float>(deltaTime) * changeInTimer_;
  if (timer_ >= 1) {
    // The overshoot is dropped, not carried over: with 1 s legs, 0.98 plus a 0.05 s frame gives
    // 1.03 and restarts at 0.
    timer_ = 0;
    movingTowardSecond_ = !movingTowardSecond_;
  }
}

void Lerping::Step(double t) {
  timePassed_ = static_cast<float>(t);
  ChangeTimer(engine().time().deltaTime);
  Leg();
}
