/*
 * Plays one main clip and overlapping one-shots through backend voices, which it knows only by id.
 * Starting a sound stores its id; SyncVoices later forgets voices that have ended and sends fresh
 * settings to the rest, so changed fields and movement reach sounds already playing. Play and
 * PlayOneShot refuse while the source is disabled, and OnDisable stops everything it started.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Summary(
      "A sound emitter on an object: one main clip (restarted by Play) and any number of one-shots that overlap "
      "it.");
  // Fields are bound to the members themselves, so a value written this way skips the setters and
  // reaches playing voices with the next SyncVoices.
  t.Field("clip", &AudioSource::clip_)
      .Means("the sound it plays")
      .Field("volume", &AudioSource::volume_)
      .Means("loudness, 0 silent to 1 full").Range(0, 1)
      .Field("pitch", &AudioSource::pitch_)
      .Means("playback speed and pitch; 1 as recorded").Range(-3, 3)
      .Field("loop", &AudioSource::loop_)
      .Means("plays again from the start at the end")
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Means("starts by itself when the object is created")
      .Field("mute", &AudioSource::mute_)
      .Means("silenced, still playing")
      .Field("music", &AudioSource::music_)
      .Means("counts as music (the music volume), not as an effect")
      .Field("spatialBlend", &AudioSource::spatialBlend_)
      .Means("0 heard alike everywhere, 1 placed in the world (fades with distance)").Range(0, 1)
      .Field("minDistance", &AudioSource::minDistance_)
      .Means("metres within which a placed sound is at full volume").Range(0, 100000)
      .Field("maxDistance", &AudioSource::maxDistance_)
      .Means("metres beyond which a placed sound fades no further").Range(0, 100000)
      .Op("Play", &AudioSource::Play)
      .Means("plays the clip from its start")
      .Op("Stop", &AudioSource::Stop)
      .Means("stops")
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .Op("SetVolume", &AudioSource::SetVolume)
      .Means("sets the volume")
      .Range(0, 1);
}

AudioBackend* AudioSource::Backend() const {
  auto* audio = engine().Get<AudioSystem>();
  // Without an audio system there is no backend, and callers quietly do nothing.
  return audio ? &audio->backend() : nullptr;
}

VoiceSettings AudioSource::Settings(float volumeScale, bool loop) const {
  VoiceSettings s;
  const auto* audio = engine().Get<AudioSystem>();
  // The factors multiply: volume 0.5, one-shot scale 0.5 and group volume 0.8 give 0.2. Mute sends
  // 0 but leaves the voice running, so unmuting picks the sound up further on.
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
  // Voices already playing take the new volume at once.
  SyncVoices();
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::max(minDistance, 0.0f);
  // The far distance never falls below the near one: 10 and 5 become 10 and 10.
  maxDistance_ = std::max(maxDistance, minDistance_);
}

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (!backend || !clip_) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  // The old voice must be stopped before its id is overwritten, or it would play on with nothing
  // left to control it. If Start fails, main_ is 0, meaning no main voice.
  if (main_) backend->Stop(main_);
  main_ = backend->Start(clip_, Settings(1, loop_));
}

void AudioSource::Stop() {
  AudioBackend* backend = Backend();
  if (!backend) return;
  if (main_) backend->Stop(main_);
  main_ = 0;
  // One-shots are cut off as well, unlike in Play, which leaves them sounding.
  for (const OneShot& s : oneShots_) backend->Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (AudioBackend* backend = Backend()) {
    // A paused voice reads Paused, not Stopped, so SyncVoices keeps its id and UnPause can find
    // it.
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

// Ids of voices that ended since the last SyncVoices may still be among these.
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
  // One-shots never loop, whatever loop_ says. The scale is stored with the id because SyncVoices
  // rebuilds the settings from scratch, and a 0 id is not recorded.
  if (VoiceId v = backend->Start(std::move(clip), Settings(volumeScale, false)))
    oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  const AudioBackend* backend = Backend();
  if (!backend) return false;
  // Paused voices do not count, so a source with all its voices paused is not playing.
  if (main_ && backend->State(main_) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [backend](const OneShot& s) {
    return backend->State(s.voice) == VoiceState::Playing;
  });
}

float AudioSource::time() const {
  const AudioBackend* backend = Backend();
  // Follows the main clip only; one-shots have no time to read here.
  return backend && main_ ? static_cast<float>(backend->Time(main_)) : 0.0f;
}

void AudioSource::SyncVoices() {
  AudioBackend* backend = Backend();
  if (!backend) return;
  if (main_) {
    // A main clip that ended by itself is forgotten here, so main_ can still hold its id until
    // this runs.
    if (backend->State(main_) == VoiceState::Stopped)
      main_ = 0;
    else
      backend->Update(main_, Settings(1, loop_));
  }
  // Ended one-shots go first, so the loop below updates only voices that remain.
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
  // This runs at each enabling, not just the first, so a source switched off and on starts its
  // clip again from the beginning.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  // Voices end before the source leaves the system, since SyncVoices would no longer be keeping
  // them up to date.
  Stop();
  if (auto* audio = engine().Get<AudioSystem>(); audio && registered_) audio->Remove(this);
  registered_ = false;
}

}  // namespace nw
