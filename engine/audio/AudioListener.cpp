/*
 * Signs the listener up with the audio system while it is enabled and holds the one listener
 * volume of the whole program.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(AudioListener)

void AudioListener::Describe(TypeBuilder<AudioListener>& t) {
  t.Summary("The ears of the game, on the camera; one in a scene hears every sound.");
}

namespace {
// Kept outside the component, so the value survives when a listener is destroyed and can be set
// before one exists.
float gListenerVolume = 1;
}

float AudioListener::volume() { return gListenerVolume; }

void AudioListener::SetVolume(float volume) { gListenerVolume = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::OnEnable() {
  if (auto* audio = engine().Get<AudioSystem>(); audio && !registered_) {
    audio->Add(this);
    registered_ = true;
  }
}

void AudioListener::OnDisable() {
  // Only a listener that was added is removed; the flag is cleared even when the system has gone.
  if (auto* audio = engine().Get<AudioSystem>(); audio && registered_) audio->Remove(this);
  registered_ = false;
}

}  // namespace nw
