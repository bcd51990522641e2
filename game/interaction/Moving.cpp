/*
 * Plays a one-shot sound on request through an audio source that it adds to its own object on
 * waking; the volume is handed over once, at that moment.
 */
#include "game/interaction/Moving.h"

#include "engine/audio/AudioSource.h"

NW_REGISTER_COMPONENT(Moving)

void Moving::Describe(nw::TypeBuilder<Moving>& t) {
  t.Summary("Furniture the player can push: it scrapes when pushed (the ghost may hear it).");
  t.Field("_SFX1", &Moving::sfx1).Field("_Volume", &Moving::volume).Op("MakeSound", &Moving::MakeSound);
}

void Moving::Awake() {
  audSource_ = gameObject().AddComponent<nw::AudioSource>();
  audSource_->SetPlayOnAwake(false);
  audSource_->SetVolume(volume);
}

void Moving::MakeSound() {
  if (audSource_ && sfx1) audSource_->PlayOneShot(sfx1);
}
