#include "game/events/Event_Audio.h"

#include "engine/audio/AudioSource.h"

NW_REGISTER_COMPONENT(Event_Audio)

void Event_Audio::Describe(nw::TypeBuilder<Event_Audio>& t) {
  t.Summary("Plays one clip once on the action's own audio source (added when there is none).");
  t.Field("_Volume", &Event_Audio::volume)
      .Means("loudness, 0..1").Range(0, 1)
      .Field("_AudioClip", &Event_Audio::audioClip)
      .Means("the sound played once")
      .Field("_AudioSource", &Event_Audio::audioSource_)
      .Means("the source it plays on; its own (added when missing) when empty")
      .Op("Action", &Event_Audio::Action);
}

// At creation, so that the trigger on this object finds the source it has to wait for.
void Event_Audio::Awake() {
  audioSource_ = GetComponent<nw::AudioSource>();
  if (!audioSource_) {
    audioSource_ = gameObject().AddComponent<nw::AudioSource>();
    audioSource_->SetPlayOnAwake(false);
  }
  // The object's one source: this sets the volume of everything it plays.
  audioSource_->SetVolume(volume);
}

void Event_Audio::Action() {
  if (audioSource_ && audioClip) audioSource_->PlayOneShot(audioClip);
}
