/*
 * Silences the source in Start and plays it from a routine once the delay has passed. Without a
 * source only this component is removed, not its object.
 */
#include "game/atmosphere/AudioLatencyStart.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

NW_REGISTER_COMPONENT(AudioLatencyStart)

void AudioLatencyStart::Describe(nw::TypeBuilder<AudioLatencyStart>& t) {
  t.Summary(
      "Holds back the looping source on its object for `_waitSec` seconds (or a random part of them), so that the "
      "same loop placed in several rooms never plays in step.");
  t.Field("_waitSec", &AudioLatencyStart::waitSec)
      .Field("_randomTime", &AudioLatencyStart::randomTime)
      .Field("_audSource", &AudioLatencyStart::audSource_);
}

void AudioLatencyStart::Start() {
  audSource_ = GetComponent<nw::AudioSource>();
  if (!audSource_) {
    nw::Log::Info("Audio Source missing on " + name());
    scene().Destroy(this);
    return;
  }
  // The source may already be playing, and the delay would not be heard unless it was stopped
  // first.
  audSource_->Stop();
  StartRoutine(Delay());
}

nw::Routine AudioLatencyStart::Delay() {
  // With waitSec 3 the wait is drawn between 0 and 3 s, or is exactly 3 s when randomTime is off.
  co_await nw::Wait(randomTime ? engine().random().Range(0.0f, waitSec) : waitSec);
  if (audSource_) audSource_->Play();
}
