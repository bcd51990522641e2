#pragma once
// What plays the sounds. The audio system drives one backend: it starts a voice for every clip a
// source plays (the main clip and each one-shot), keeps each voice's settings and position up to
// date once a frame, places the listener on the camera, and moves playback on in real time.
// The silent backend only keeps time; a device backend plays positioned voices.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace nw {

using VoiceId = uint64_t;  // 0 is no voice

struct VoiceSettings {
  float volume = 1;  // mute, source volume and one-shot scale already applied; not the listener's
  float pitch = 1;
  bool loop = false;
  float spatialBlend = 0;  // 0: plain stereo, 1: fully positioned
  float minDistance = 1;   // full volume up to here, then rolling off
  float maxDistance = 500;
  Vec3 position{0.0f};     // world position of the source
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` from its beginning; 0 when it cannot be played.
  virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // A voice that ended by itself reads Stopped; unknown ids read Stopped too.
  virtual VoiceState State(VoiceId voice) const = 0;
  // Seconds into the clip (pitch included).
  virtual double Time(VoiceId voice) const = 0;
  // Where the listener stands and faces, and the global listener volume (0..1).
  virtual void SetListener(Vec3 position, Quat rotation, float volume) = 0;
  // Called once a frame with the real time that passed.
  virtual void Advance(double realSeconds) = 0;
};

}  // namespace nw
