/*
 * Step is a small state machine on the game clock: dark until flashFrom_, lit by FlashBrightness
 * for kFlashTime, then one closing step that calls FlashEnded and sets the next flash time. A
 * subclass changes the look and the ending through those two methods and keeps the timing.
 */
#include "game/atmosphere/Thunder.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Thunder)

void Thunder::Describe(nw::TypeBuilder<Thunder>& t) {
  t.Summary(
      "Lightning: a 0.4 s flash each time the shared game clock reaches the next flash time (every `timeBetween` "
      "s), and the thunder after it.");
  t.Base<LightBehavior>().Field("timeBetween", &Thunder::timeBetween).Field("sound", &Thunder::sound);
}

void Thunder::Start() {
  if (timeBetween < 0) timeBetween = 0;
  flashFrom_ = timeBetween;
  if (sound) {
    source_ = gameObject().AddComponent<nw::AudioSource>();
    if (source_) source_->SetPlayOnAwake(false);
  }
}

float Thunder::FlashBrightness(double t, bool) {
  if (NewTick(t)) changeValue_ = static_cast<float>(-std::sin(8 * t)) * random().Value();
  return changeValue_;
}

void Thunder::FlashEnded() {
  if (source_) source_->PlayOneShot(sound);
}

void Thunder::Step(double t) {
  timePassed_ = static_cast<float>(t);
  if (t < flashFrom_) {
    SetBrightness(0);
    return;
  }
  // A flash that fell due before this lamp came to life (a level entered late) starts now.
  if (!flashing_ && t >= flashFrom_ + kFlashTime) flashFrom_ = t;
  if (t < flashFrom_ + kFlashTime) {
    const bool first = !flashing_;
    flashing_ = true;
    SetBrightness(FlashBrightness(t, first));
    return;
  }
  // Reached only out of a running flash, since a late one has just had flashFrom_ moved to now.
  flashing_ = false;
  FlashEnded();
  // Counted from the flash's end: with 12 s, a flash from 12 to 12.4 puts the next at about 24.4.
  flashFrom_ = t + timeBetween;
  SetBrightness(0);
}
