/*
 * Plays the sounds through one AudioSource, which Start finds on the object or adds. The three
 * calls in the header each hand their clip to PlayOnce, which stays silent until there is a
 * source.
 */
#include "game/interaction/Interactable_Audio.h"

#include "engine/audio/AudioSource.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Interactable_Audio)

void Interactable_Audio::Describe(nw::TypeBuilder<Interactable_Audio>& t) {
  t.Summary("The sounds of an interactable: its use, its lock opening and a refused use.");
  t.Field("_Volume", &Interactable_Audio::volume)
      .Means("loudness of its sounds, 0..1").Range(0, 1)
      .Field("_ActionClip", &Interactable_Audio::actionClip)
      .Means("played on a use")
      .Field("_UnlockClip", &Interactable_Audio::unlockClip)
      .Means("played when the lock opens")
      .Field("_LockedClip", &Interactable_Audio::lockedClip)
      .Means("played on a refused use")
      .Op("Action", &Interactable_Audio::Action)
      .Op("Unlocked", &Interactable_Audio::Unlocked)
      .Op("Locked", &Interactable_Audio::Locked);
}

void Interactable_Audio::Start() {
  audioSource = GetComponent<nw::AudioSource>();
  if (!audioSource) {
    audioSource = gameObject().AddComponent<nw::AudioSource>();
    audioSource->SetPlayOnAwake(false);
  }
  // The volume is handed over once, here; a later change of the field does not reach the source by
  // itself.
  audioSource->SetVolume(volume);
}

void Interactable_Audio::PlayOnce(const std::shared_ptr<const nw::AudioClip>& clip) {
  // A missing clip returns before the Stop below, so a sound already playing goes on.
  if (!audioSource || !clip) return;
  if (audioSource->isPlaying()) audioSource->Stop();
  audioSource->SetClip(clip);
  audioSource->SetLoop(false);
  audioSource->Play();
}
