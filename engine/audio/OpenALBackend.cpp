#include "engine/audio/OpenALBackend.h"

#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace nw {
namespace {

// Left-handed (ours) to right-handed (OpenAL's): with Z flipped, our forward is OpenAL's default
// facing (-Z) and our right stays +X, so a sound on the right is heard on the right.
void ToAL(Vec3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// OpenAL has no blend between flat and positioned sound; the nearer end wins.
bool Positioned(const VoiceSettings& s) { return s.spatialBlend >= 0.5f; }

// An inverse roll-off from a zero reference distance would be silent everywhere.
constexpr float kSmallestMinDistance = 1e-3f;

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Create(ALCdevice* device, const ALCint* attributes,
                                                     std::string& error) {
  if (!device) {
    error = "no device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    error = std::string("cannot make a context on '") + (name ? name : "?") + "'";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context));
}

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
  MakeCurrent();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenALBackend::~OpenALBackend() {
  MakeCurrent();
  // Sources first: a buffer still attached to a source cannot be deleted.
  for (auto& [id, voice] : voices_) {
    if (!voice.source) continue;
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenALBackend::MakeCurrent() const {
  // OpenAL keeps one current context per process; tests may hold several backends at once.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

ALuint OpenALBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.name;
    // A clip that died left its address to this one; nothing plays the old buffer any more.
    alDeleteBuffers(1, &it->second.name);
    buffers_.erase(it);
  }
  const int channels = clip->channels;
  if (clip->samples.empty() || (channels != 1 && channels != 2) || clip->sampleRate <= 0)
    return 0;
  const size_t frames = clip->samples.size() / static_cast<size_t>(channels);
  if (frames == 0) return 0;
  ALuint name = 0;
  alGetError();
  alGenBuffers(1, &name);
  alBufferData(name, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples.data(),
               static_cast<ALsizei>(frames * static_cast<size_t>(channels) * sizeof(int16_t)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    if (name) alDeleteBuffers(1, &name);
    Log::Warning("Audio: cannot upload the sound '" + clip->name + "'");
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, name};
  return name;
}

void OpenALBackend::Apply(ALuint source, const VoiceSettings& s) {
  alSourcef(source, AL_GAIN, std::max(s.volume, 0.0f));
  alSourcef(source, AL_PITCH, std::max(s.pitch, 0.0f));
  alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  if (Positioned(s)) {
    ALfloat position[3];
    ToAL(s.position, position);
    const float minDistance = std::max(s.minDistance, kSmallestMinDistance);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(source, AL_POSITION, position);
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, std::max(s.maxDistance, minDistance));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1);
  } else {
    // Flat: at the listener's own place, so never rolled off and centred.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
  }
}

VoiceId OpenALBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  MakeCurrent();
  Voice voice;
  voice.loop = settings.loop;
  voice.pitch = settings.pitch;
  if (const ALuint buffer = BufferFor(clip)) {
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedNoSource_) Log::Warning("Audio: out of voices; '" + clip->name + "' not played");
      warnedNoSource_ = true;
      return 0;
    }
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(voice.source, settings);
    alSourcePlay(voice.source);
  }
  voice.clip = std::move(clip);
  const VoiceId id = nextId_++;
  voices_.emplace(id, std::move(voice));
  return id;
}

void OpenALBackend::Update(VoiceId id, const VoiceSettings& settings) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.loop = settings.loop;
  it->second.pitch = settings.pitch;
  if (it->second.source) {
    MakeCurrent();
    Apply(it->second.source, settings);
  }
}

void OpenALBackend::SetPaused(VoiceId id, bool paused) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Voice& voice = it->second;
  voice.paused = paused;
  if (!voice.source) return;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  // Only a sounding voice pauses and only a paused one resumes: an ended voice stays ended.
  if (paused && state == AL_PLAYING) alSourcePause(voice.source);
  if (!paused && state == AL_PAUSED) alSourcePlay(voice.source);
}

void OpenALBackend::Stop(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (it->second.source) {
    MakeCurrent();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
  }
  voices_.erase(it);
}

// The game hears of a voice by its own clock, which the frames' real lengths move on, never by the
// device's: the device plays a little ahead or behind, and a game that waited on it would not be
// the same game when a recording of it is replayed without a sound device.
VoiceState OpenALBackend::State(VoiceId id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return VoiceState::Stopped;
  return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

double OpenALBackend::Time(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? 0 : it->second.time;
}

void OpenALBackend::SetListener(Vec3 position, Quat rotation, float volume) {
  MakeCurrent();
  ALfloat at[3], up[3], where[3];
  ToAL(position, where);
  ToAL(rotation * math::kForward, at);
  ToAL(rotation * math::kUp, up);
  const ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
  alListenerfv(AL_POSITION, where);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenALBackend::Advance(double realSeconds) {
  MakeCurrent();
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& voice = it->second;
    if (!voice.paused) voice.time += realSeconds * std::max(voice.pitch, 0.0f);
    const double length = voice.clip->length;
    if (voice.loop && length > 0) voice.time = std::fmod(voice.time, length);
    const bool ended = !voice.loop && voice.time >= length;
    if (ended && voice.source) {
      alSourceStop(voice.source);
      alDeleteSources(1, &voice.source);
    }
    it = ended ? voices_.erase(it) : std::next(it);
  }
  ReleaseUnusedBuffers();
  WatchConnection();
}

void OpenALBackend::ReleaseUnusedBuffers() {
  // Voices hold their clips, so a clip nobody holds any more has no source playing its buffer.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.name);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenALBackend::WatchConnection() {
  if (reportedLost_ || !alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) return;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  if (connected == ALC_FALSE) {
    Log::Warning("Audio: the sound device was disconnected; playing silently");
    reportedLost_ = true;
  }
}

namespace {
// ALSA's error reporter, for a handler that drops every message.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// Looking for a device, OpenAL Soft and the ALSA library it loads print their own errors on
// standard error (a dozen lines on a machine without sound). The game reports a missing device
// in one line of its own, so both are kept quiet: OpenAL Soft by its log level (unless the user
// set one), ALSA by an error handler that drops the messages, set in the copy of the library
// OpenAL Soft will load.
void QuietSoundLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsa);
  }
}
}  // namespace

std::unique_ptr<AudioBackend> CreateDeviceAudioBackend(const char* deviceName) {
  QuietSoundLibraries();
  std::string reason;
  if (ALCdevice* device = alcOpenDevice(deviceName)) {
    if (auto backend = OpenALBackend::Create(device, nullptr, reason)) return backend;
  } else {
    reason = deviceName ? std::string("cannot open '") + deviceName + "'"
                        : std::string("cannot open the default output");
  }
  Log::Warning("Audio: no sound device (" + reason + "); playing silently");
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace nw
