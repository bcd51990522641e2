/*
 * Holds the brightness in changeValue_ and flips it at a deadline; Step applies it on every call,
 * flipped or not.
 */
#include "game/atmosphere/Blink.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Blink)

void Blink::Describe(nw::TypeBuilder<Blink>& t) {
  t.Summary("A lamp that goes between full and `minimumValue` every `timeBetween` seconds.");
  t.Base<LightBehavior>()
      .Field("minimumValue", &Blink::minimumValue)
      .Field("timeBetween", &Blink::timeBetween)
      .Field("startBright", &Blink::startBright);
}

void Blink::Awake() {
  LightBehavior::Awake();
  nextSwitch_ = now() + timeBetween;
}

void Blink::Start() {
  // Awake has already set the deadline from the negative value, so it is set again here.
  if (timeBetween < 0) {
    timeBetween = 0;
    nextSwitch_ = now();
  }
  if (!startBright) changeValue_ = minimumValue;
}

void Blink::Step(double t) {
  if (t >= nextSwitch_) {
    changeValue_ = changeValue_ == 1 ? minimumValue : 1;
    nextSwitch_ += timeBetween;
    // After a long gap the missed flips are dropped: deadline 5, period 1 and t 8.3 give 6, which
    // is past, so the next is 9.3.
    if (nextSwitch_ <= t) nextSwitch_ = t + timeBetween;
  }
  SetBrightness(changeValue_);
}
