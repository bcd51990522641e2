#pragma once
// A sound emitter on an object: one main clip (restarted by Play) and any number of one-shots
// that overlap it. Deactivating the object silences everything it plays; activating it plays
// the clip again when `playOnAwake` is set.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace nw {

class AudioSystem;

class AudioSource : public Component {
  NW_COMPONENT(AudioSource)

 public:
  static void Describe(TypeBuilder<AudioSource>& t);

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // Music follows the player's music volume, everything else the effects volume.
  bool music() const { return music_; }
  void SetMusic(bool music) { music_ = music; }
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend) { spatialBlend_ = blend; }
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  void SetDistances(float minDistance, float maxDistance);

  // Starts the main clip from its beginning (one-shots go on).
  void Play();
  // Ends the main clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever sounds already; a null clip is ignored.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  // True while the main clip or any one-shot still sounds.
  bool isPlaying() const;
  // Seconds into the main clip.
  float time() const;

  // Called by the audio system once a frame: settings and position to the backend.
  void SyncVoices();
  // The voices this source has started and not yet let go: the main clip's and the one-shots'.
  std::vector<VoiceId> voices() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  AudioBackend* Backend() const;
  VoiceSettings Settings(float volumeScale, bool loop) const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  bool music_ = false;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  VoiceId main_ = 0;
  std::vector<OneShot> oneShots_;
  bool registered_ = false;
};

}  // namespace nw
