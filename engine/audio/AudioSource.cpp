#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Summary("A sound emitter on an object: one main clip (restarted by Play) and any number of one-shots that overlap it.");
  t.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Field("mute", &AudioSource::mute_)
      .Field("music", &AudioSource::music_)
      .Field("spatialBlend", &AudioSource::spatialBlend_)
      .Field("minDistance", &AudioSource::minDistance_)
      .Field("maxDistance", &AudioSource::maxDistance_)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .Op("SetVolume", &AudioSource::SetVolume);
}

AudioBackend* AudioSource::Backend() const {
  auto* audio = engine().Get<AudioSystem>();
  return audio ? &audio->backend() : nullptr;
}

VoiceSettings AudioSource::Settings(float volumeScale, bool loop) const {
  VoiceSettings s;
  const auto* audio = engine().Get<AudioSystem>();
  s.volume = mute_ ? 0 : volume_ * volumeScale * (audio ? audio->GroupVolume(music_) : 1.0f);
  s.pitch = pitch_;
  s.loop = loop;
  s.spatialBlend = spatialBlend_;
  s.minDistance = minDistance_;
  s.maxDistance = maxDistance_;
  s.position = transform().position();
  return s;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  SyncVoices();
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::max(minDistance, 0.0f);
  maxDistance_ = std::max(maxDistance, minDistance_);
}

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (!backend || !clip_) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  if (main_) backend->Stop(main_);
  main_ = backend->Start(clip_, Settings(1, loop_));
}

void AudioSource::Stop() {
  AudioBackend* backend = Backend();
  if (!backend) return;
  if (main_) backend->Stop(main_);
  main_ = 0;
  for (const OneShot& s : oneShots_) backend->Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (AudioBackend* backend = Backend()) {
    if (main_) backend->SetPaused(main_, true);
    for (const OneShot& s : oneShots_) backend->SetPaused(s.voice, true);
  }
}

void AudioSource::UnPause() {
  if (AudioBackend* backend = Backend()) {
    if (main_) backend->SetPaused(main_, false);
    for (const OneShot& s : oneShots_) backend->SetPaused(s.voice, false);
  }
}

std::vector<VoiceId> AudioSource::voices() const {
  std::vector<VoiceId> out;
  if (main_) out.push_back(main_);
  for (const OneShot& s : oneShots_) out.push_back(s.voice);
  return out;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  AudioBackend* backend = Backend();
  if (!backend || !clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  if (VoiceId v = backend->Start(std::move(clip), Settings(volumeScale, false)))
    oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  const AudioBackend* backend = Backend();
  if (!backend) return false;
  if (main_ && backend->State(main_) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [backend](const OneShot& s) {
    return backend->State(s.voice) == VoiceState::Playing;
  });
}

float AudioSource::time() const {
  const AudioBackend* backend = Backend();
  return backend && main_ ? static_cast<float>(backend->Time(main_)) : 0.0f;
}

void AudioSource::SyncVoices() {
  AudioBackend* backend = Backend();
  if (!backend) return;
  if (main_) {
    if (backend->State(main_) == VoiceState::Stopped)
      main_ = 0;
    else
      backend->Update(main_, Settings(1, loop_));
  }
  std::erase_if(oneShots_, [backend](const OneShot& s) {
    return backend->State(s.voice) == VoiceState::Stopped;
  });
  for (const OneShot& s : oneShots_) backend->Update(s.voice, Settings(s.volumeScale, false));
}

void AudioSource::OnEnable() {
  if (auto* audio = engine().Get<AudioSystem>(); audio && !registered_) {
    audio->Add(this);
    registered_ = true;
  }
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* audio = engine().Get<AudioSystem>(); audio && registered_) audio->Remove(this);
  registered_ = false;
}

}  // namespace nw
