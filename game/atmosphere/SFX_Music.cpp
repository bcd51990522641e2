/*
 * Keeps at most one volume fade running on the AudioSource that Awake finds on the same object:
 * FadeAudio stops the earlier routine before it starts Fade, so two fades do not write the volume
 * against each other.
 */
#include "game/atmosphere/SFX_Music.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(SFX_Music)

void SFX_Music::Describe(nw::TypeBuilder<SFX_Music>& t) {
  t.Summary("Fades the volume of the audio source on its object when a sound event asks.");
  t.Field("_volSource", &SFX_Music::volSource_).Op("FadeAudio", &SFX_Music::FadeAudio);
}

void SFX_Music::Awake() { volSource_ = GetComponent<nw::AudioSource>(); }

void SFX_Music::FadeAudio(float myValue, float myTime) {
  StopRoutine(fadeAudioRoutine_);
  fadeAudioRoutine_ = StartRoutine(Fade(myValue, myTime));
}

nw::Routine SFX_Music::Fade(float myValue, float myTime) {
  if (!volSource_) co_return;
  const float s = volSource_->volume();
  float t = 0;
  volSource_->SetVolume(s);
  co_await nw::NextFrame();
  for (;;) {
    t += static_cast<float>(engine().time().deltaTime) / myTime;
    // A fade from 1 to 0 over 2 s with steps of 0.5 s writes 0.75, 0.5 and 0.25, then ends here.
    if (t >= 1 || !volSource_) co_return;
    volSource_->SetVolume(s + (myValue - s) * t);
    co_await nw::NextFrame();
  }
}
