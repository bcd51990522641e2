#pragma once
// Plays the game's voices on a sound device through OpenAL Soft. Every voice is an AL source; a
// clip is uploaded once as one AL buffer and shared by every voice that plays it. Clips are held
// whole (even the long music and ambience beds): they are decoded in memory anyway, so streaming
// would only save the second copy, at the cost of a refill every frame.
//
// Positioned voices (spatial blend of 0.5 or more) stand at their objects and roll off from their
// min distance (inverse distance, clamped at the max distance); the others play flat, at the
// listener. Our world is left-handed and OpenAL's is right-handed, so Z is flipped on the way in.
// The device plays in real time on its own; Advance only reclaims the voices that have ended.
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace nw {

class OpenALBackend : public AudioBackend {
 public:
  // Takes `device` (a real or loopback device) and makes a context on it with `attributes`
  // (zero-terminated ALC attribute pairs, may be null). Null with the reason in `error` when the
  // context cannot be made; the device is closed then as well.
  static std::unique_ptr<OpenALBackend> Create(ALCdevice* device, const ALCint* attributes,
                                               std::string& error);
  ~OpenALBackend() override;
  OpenALBackend(const OpenALBackend&) = delete;
  OpenALBackend& operator=(const OpenALBackend&) = delete;

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;
  VoiceState State(VoiceId voice) const override;
  double Time(VoiceId voice) const override;
  void SetListener(Vec3 position, Quat rotation, float volume) override;
  void Advance(double realSeconds) override;

  ALCdevice* device() const { return device_; }
  // Clips uploaded and still alive (a buffer goes with the last reference to its clip).
  size_t bufferCount() const { return buffers_.size(); }

 private:
  // A voice is an AL source, or, for a clip that has no samples (a placeholder), only a clock
  // that runs for the clip's length as the silent backend's would.
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    ALuint source = 0;
    double time = 0;  // the voice's clock, as the game sees it (the source only sounds)
    bool paused = false;
    bool loop = false;
    float pitch = 1;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint name = 0;
  };

  OpenALBackend(ALCdevice* device, ALCcontext* context);
  void MakeCurrent() const;
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Apply(ALuint source, const VoiceSettings& settings);
  void ReleaseUnusedBuffers();
  void WatchConnection();

  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  VoiceId nextId_ = 1;
  bool warnedNoSource_ = false;
  bool reportedLost_ = false;
};

// The backend of the desktop game: the default sound device (or the one named), else the silent
// backend after one log line, so that a machine without sound still runs the game.
std::unique_ptr<AudioBackend> CreateDeviceAudioBackend(const char* deviceName = nullptr);

}  // namespace nw
