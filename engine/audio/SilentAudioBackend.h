#pragma once
// Plays nothing, but keeps time exactly as a device would: a voice runs for its clip's length
// divided by its pitch, loops for ever, and stands still while paused. Headless runs and tests
// use it to wait for a sound to end.
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace nw {

class SilentAudioBackend : public AudioBackend {
 public:
  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  VoiceState State(VoiceId voice) const override;
  double Time(VoiceId voice) const override;
  void SetListener(Vec3 position, Quat rotation, float volume) override;
  void Advance(double realSeconds) override;

  // For tests: what the listener and a voice were last told.
  float listenerVolume() const { return listenerVolume_; }
  Vec3 listenerPosition() const { return listenerPosition_; }
  const VoiceSettings* settings(VoiceId voice) const;
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double time = 0;
    bool paused = false;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
  float listenerVolume_ = 1;
  Vec3 listenerPosition_{0.0f};
};

}  // namespace nw
