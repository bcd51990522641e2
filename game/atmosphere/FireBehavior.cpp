/*
 * Turns the time into a brightness with a sine whose depth and speed come from the current mode.
 * Step first clamps the settings, then lets SwitchModes move the mode on, and last applies wind
 * and movement. The deadlines changeOn_ and goBackOn_ are set in Start and compared with the time
 * given to Step. Wind and movement are redrawn on ticks and hold in between.
 */
#include "game/atmosphere/FireBehavior.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

NW_REGISTER_COMPONENT(FireBehavior)

void FireBehavior::Describe(nw::TypeBuilder<FireBehavior>& t) {
  t.Summary(
      "The configurable fire: a flicker of set depth and speed, optionally a second mode it switches to on a "
      "timetable or at random, gusts of wind, and a light that wanders about its place.");
  t.Base<LightBehavior>()
      .Field("fireIntensity", &FireBehavior::fireIntensity)
      .Field("frequency", &FireBehavior::frequency)
      .Field("dualMode", &FireBehavior::dualMode)
      .Field("dualFireIntensity", &FireBehavior::dualFireIntensity)
      .Field("dualFrequency", &FireBehavior::dualFrequency)
      .Field("randomDual", &FireBehavior::randomDual)
      .Field("mode1Time", &FireBehavior::mode1Time)
      .Field("mode2Time", &FireBehavior::mode2Time)
      .Field("chanceOfSwitch", &FireBehavior::chanceOfSwitch)
      .Field("changeFrequency", &FireBehavior::changeFrequency)
      .Field("windSimulation", &FireBehavior::windSimulation)
      .Field("windFrequency", &FireBehavior::windFrequency)
      .Field("windStrength", &FireBehavior::windStrength)
      .Field("moveAround", &FireBehavior::moveAround)
      .Field("moveDistance", &FireBehavior::moveDistance)
      .Field("remainder", &FireBehavior::remainder_)
      .Field("randomValue", &FireBehavior::randomValue_)
      .Field("originalPosition", &FireBehavior::originalPosition_)
      .Field("lightChangeIntensity", &FireBehavior::lightChangeIntensity_)
      .Field("mode1", &FireBehavior::mode1_)
      .Field("newTimeValue", &FireBehavior::newTimeValue_)
      .Field("changeOn", &FireBehavior::changeOn_)
      .Field("goBackOn", &FireBehavior::goBackOn_);
}

void FireBehavior::Start() {
  // Movement in Step is measured from this place, so it has to be stored before the first Step.
  originalPosition_ = transform().localPosition();
  mode1_ = true;
  newTimeValue_ = timePassed_;
  const auto t = static_cast<float>(now());
  if (randomDual) {
    changeOn_ = t + changeFrequency;
  } else {
    changeOn_ = t + mode1Time;
    goBackOn_ = changeOn_ + mode2Time;
  }
}

// Random mode makes one draw per changeFrequency and flips the mode when the draw is at most
// chanceOfSwitch. The timetable instead uses two deadlines: the second mode starts at changeOn_
// and ends at goBackOn_.
void FireBehavior::SwitchModes(double t) {
  const auto now = static_cast<float>(t);
  if (randomDual) {
    if (now < changeOn_) return;
    randomValue_ = random().Value();
    if (randomValue_ <= chanceOfSwitch) mode1_ = !mode1_;
    // Counted from the current time, so a late frame pushes the following draws back as well.
    changeOn_ = now + changeFrequency;
    return;
  }
  if (now < changeOn_) return;
  mode1_ = false;
  // With both times at 1 and a start at 0, the second mode begins at 1, and at 2 the deadlines
  // become 3 and 4. A frame that passes both deadlines at once skips the second mode.
  if (now >= goBackOn_) {
    mode1_ = true;
    changeOn_ = now + mode1Time;
    goBackOn_ = now + mode1Time + mode2Time;
  }
}

void FireBehavior::Step(double t) {
  // Clamped on each step, not once in Start, so values changed while running are held in range
  // too.
  fireIntensity = std::clamp(fireIntensity, 0.01f, 0.1f);
  frequency = std::clamp(frequency, 0.01f, 1.0f);
  windFrequency = std::clamp(windFrequency, 0.01f, 0.1f);
  windStrength = std::clamp(windStrength, 1.01f, 2.3f);
  moveDistance = std::clamp(moveDistance, 0.01f, 0.25f);
  timePassed_ = static_cast<float>(t);

  if (dualMode) SwitchModes(t);
  // While dualMode is off the first mode's values apply, whatever mode1_ says.
  const bool second = dualMode && !mode1_;
  float i = second ? dualFireIntensity : fireIntensity;
  const float phi = second ? dualFrequency : frequency;
  newTimeValue_ = static_cast<float>(t) * phi;

  const bool tick = NewTick(t);
  if (windSimulation && tick) {
    randomValue_ = random().Value();
    gust_ = randomValue_ <= windFrequency;
  }
  if (windSimulation && gust_) i *= windStrength;

  lightChangeIntensity_ = i;
  remainder_ = 1 - i;
  // The result runs between 1 and 1 - 2 * i: a depth of 0.05 gives 0.9 to 1, and a gust of
  // strength 2 widens that to 0.8 to 1.
  SetBrightness(remainder_ - std::sin(8 * std::numbers::pi_v<float> * newTimeValue_ - 1.5f) * i);

  if (moveAround && tick) {
    nw::Random& r = random();
    // Each axis gets a distance and its own coin toss for the sign, so the light stays in a square
    // around its original place at its original height. The offset is not added to the current
    // position, so the moves never add up.
    float a = r.Range(0.0f, moveDistance);
    float b = r.Range(0.0f, moveDistance);
    if (r.Value() >= 0.5f) a = -a;
    if (r.Value() >= 0.5f) b = -b;
    transform().SetLocalPosition(originalPosition_ + nw::Vec3(a, 0, b));
  }
}
