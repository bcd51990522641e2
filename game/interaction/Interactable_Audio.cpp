#include "game/interaction/Interactable_Audio.h"

#include "engine/audio/AudioSource.h"

NW_REGISTER_COMPONENT(Interactable_Audio)

void Interactable_Audio::Describe(nw::TypeBuilder<Interactable_Audio>& t) {
  t.Field("_Volume", &Interactable_Audio::_Volume)
      .Field("_ActionClip", &Interactable_Audio::_ActionClip)
      .Field("_UnlockClip", &Interactable_Audio::_UnlockClip)
      .Field("_LockedClip", &Interactable_Audio::_LockedClip)
      .Op("Action", &Interactable_Audio::Action)
      .Op("Unlocked", &Interactable_Audio::Unlocked)
      .Op("Locked", &Interactable_Audio::Locked);
}

void Interactable_Audio::Start() {
  _AudioSource = GetComponent<nw::AudioSource>();
  if (!_AudioSource) {
    _AudioSource = gameObject().AddComponent<nw::AudioSource>();
    _AudioSource->SetPlayOnAwake(false);
  }
  _AudioSource->SetVolume(_Volume);
}

void Interactable_Audio::PlayOnce(const std::shared_ptr<const nw::AudioClip>& clip) {
  if (!_AudioSource || !clip) return;
  if (_AudioSource->isPlaying()) _AudioSource->Stop();
  _AudioSource->SetClip(clip);
  _AudioSource->SetLoop(false);
  _AudioSource->Play();
}
