#pragma once
// Fades the volume of the audio source on its object when a sound event asks. A new request
// takes over from the volume the last one reached.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/events/MusicFade.h"

namespace nw {
class AudioSource;
}

class SFX_Music : public nw::Component, public MusicFade {
  NW_COMPONENT(SFX_Music)
 public:
  static void Describe(nw::TypeBuilder<SFX_Music>& t);
  void Awake() override;

  // Fades to `myValue` over `myTime` seconds of game time; like every fade of the house it stops
  // one step short of the target.
  void FadeAudio(float myValue, float myTime) override;

  nw::AudioSource* volSource() const { return volSource_.get(); }

 private:
  nw::Routine Fade(float myValue, float myTime);
  nw::Ref<nw::AudioSource> volSource_;
  nw::RoutineHandle fadeAudioRoutine_;
};
