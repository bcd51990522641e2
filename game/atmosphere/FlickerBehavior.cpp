/*
 * Moves between two states, resting and flickering. While resting, a draw on a tick may start a
 * flicker; once stopFlickering_ has passed, EndFlicker chooses the resting level. Step sets no
 * brightness at rest, so that level has to last until the next flicker.
 */
#include "game/atmosphere/FlickerBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(FlickerBehavior)

void FlickerBehavior::Describe(nw::TypeBuilder<FlickerBehavior>& t) {
  t.Summary(
      "A lamp that rests, and now and then falls into a flicker of random length before it settles dark, bright, "
      "or either.");
  t.Base<LightBehavior>()
      .Field("currentStay", &FlickerBehavior::currentStay)
      .Field("frequency", &FlickerBehavior::frequency)
      .Field("minimumValue", &FlickerBehavior::minimumValue)
      .Field("chanceToFlicker", &FlickerBehavior::chanceToFlicker)
      .Field("maxFlickerTime", &FlickerBehavior::maxFlickerTime)
      .Field("restrict", &FlickerBehavior::restrict)
      .Field("restrictValue", &FlickerBehavior::restrictValue)
      .Field("minFlickerTime", &FlickerBehavior::minFlickerTime_)
      .Field("flickering", &FlickerBehavior::flickering_)
      .Field("stopFlickering", &FlickerBehavior::stopFlickering_)
      .Field("stopRestrict", &FlickerBehavior::stopRestrict_)
      .Field("newTimeValue", &FlickerBehavior::newTimeValue_)
      .Field("randomValue", &FlickerBehavior::randomValue_);
}

void FlickerBehavior::Start() {
  flickering_ = false;
  if (restrict) stopRestrict_ = static_cast<float>(now()) + restrictValue;
}

// Called once per flicker's end, so Randomize picks one level for the whole rest. StayDark, and a
// value outside the enum, falls through to minimumValue.
float FlickerBehavior::RestingLevel() {
  switch (currentStay) {
    case stayList::StayBright:
      return 1;
    case stayList::Randomize:
      return random().Value() < 0.5f ? 1 : minimumValue;
    case stayList::StayDark:
      break;
  }
  return minimumValue;
}

void FlickerBehavior::EndFlicker() {
  flickering_ = false;
  // Counted from the planned end, so that the pause is the same at any frame rate.
  if (restrict) stopRestrict_ = stopFlickering_ + restrictValue;
  SetBrightness(RestingLevel());
}

void FlickerBehavior::Step(double t) {
  const auto now = static_cast<float>(t);
  timePassed_ = now;
  const bool tick = NewTick(t);
  // An overdue flicker is closed before a new one is considered, because the test below needs
  // flickering_ to be false.
  if (flickering_ && now >= stopFlickering_) EndFlicker();
  // Whether a flicker may begin is judged at the tick's start, so that every frame rate decides
  // alike.
  const double tickStart = tickTime();
  // With a planned end of 2.05 and a tick that started at 2.0, a frame at 2.06 has closed the
  // flicker, but the tick began during it and gets no draw.
  if (tick && !flickering_ && tickStart >= stopFlickering_ && (!restrict || tickStart >= stopRestrict_)) {
    randomValue_ = random().Value();
    if (randomValue_ <= chanceToFlicker) {
      flickering_ = true;
      // The length counts from the tick's start: one of 0.01 begun at 2.0 is already over for a
      // frame at 2.02, which goes straight to the resting level.
      stopFlickering_ = static_cast<float>(tickStart) + random().Range(minFlickerTime_, maxFlickerTime);
      if (now >= stopFlickering_) EndFlicker();  // shorter than this frame
    }
  }
  if (!flickering_) return;
  newTimeValue_ = now * frequency;
  // The lower bound cuts the wave off: with minimumValue 0 the lamp is dark for half of each
  // cycle. A frequency of 28 is in radians, about 4.5 cycles a second.
  SetBrightness(std::max(minimumValue, -std::sin(newTimeValue_)));
}
