/*
 * Keeps a table of voices that are nothing but clocks. Start adds one, Update and SetPaused change
 * how it runs, and Advance moves it on and erases it once it reaches its clip's length. After that
 * its id reads as Stopped at time 0, and calls that change it do nothing.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace nw {

VoiceId SilentAudioBackend::Start(std::shared_ptr<const AudioClip> clip,
                                  const VoiceSettings& settings) {
  if (!clip) return 0;
  const VoiceId id = nextId_++;
  voices_[id] = Voice{std::move(clip), settings, 0, false};
  return id;
}

void SilentAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

VoiceState SilentAudioBackend::State(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return VoiceState::Stopped;
  return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

double SilentAudioBackend::Time(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.time;
}

// The pointer holds only until the voice ends or is stopped.
const VoiceSettings* SilentAudioBackend::settings(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second.settings;
}

void SilentAudioBackend::SetListener(Vec3 position, Quat, float volume) {
  listenerPosition_ = position;
  listenerVolume_ = volume;
}

void SilentAudioBackend::Advance(double realSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    // At pitch 2 a 3 second clip ends after 1.5 real seconds; a negative pitch counts as 0 and the
    // clock stands still.
    if (!v.paused) v.time += realSeconds * std::max(v.settings.pitch, 0.0f);
    const double length = v.clip->length;
    // The remainder carries over: 2.5 in a 1 second loop becomes 0.5. A looping clip of zero
    // length has no remainder to take, so it ends here like any other.
    if (v.settings.loop && length > 0) {
      v.time = std::fmod(v.time, length);
    } else if (v.time >= length) {
      it = voices_.erase(it);
      continue;
    }
    ++it;
  }
}

}  // namespace nw
