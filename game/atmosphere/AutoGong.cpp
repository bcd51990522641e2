/*
 * Starts a single routine that waits once and then plays the source in a counted loop.
 */
#include "game/atmosphere/AutoGong.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(AutoGong)

void AutoGong::Describe(nw::TypeBuilder<AutoGong>& t) {
  t.Summary(
      "Strikes the gong on its object's source `gongAmount` times, 4 s apart, `timer` seconds after the object "
      "starts; once per start.");
  t.Field("_AudSource", &AutoGong::audSource_)
      .Field("_Timer", &AutoGong::timer)
      .Field("_GongAmount", &AutoGong::gongAmount);
}

void AutoGong::Start() {
  audSource_ = GetComponent<nw::AudioSource>();
  StartRoutine(Strike());
}

nw::Routine AutoGong::Strike() {
  co_await nw::Wait(timer);
  // With timer 60 and gongAmount 3 the strokes fall at 60, 64 and 68 s. An amount of zero or less
  // gives none.
  for (int i = 0; i < gongAmount; ++i) {
    if (audSource_) audSource_->Play();
    co_await nw::Wait(kBetweenStrokes);
  }
}
