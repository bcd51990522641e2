#pragma once
// Audio in the frame: once a frame, after the late updates, the sources' settings and positions
// and the listener go to the backend and playback moves on by the real frame time (a paused
// game still sounds). Also the library of sounds, loaded once by name from the search path.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/HandleList.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace nw {

class Engine;
class AudioSource;
class AudioListener;

class AudioSystem : public Subsystem {
 public:
  // Sounds are looked for in `<contentDir>/sounds`, then in every folder of the environment
  // variable NIGHTWAKE_SOUND_PATH (separated by ':'), then in folders added later.
  AudioSystem(Engine& engine, const std::string& contentDir,
              std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }

  // `<folder>/<name>.wav`, then `.ogg`, along the search path; null with the reason in `error`.
  std::shared_ptr<const AudioClip> Clip(const std::string& name, std::string* error = nullptr);
  // A clip without samples that lasts `length` seconds (tests, placeholders).
  std::shared_ptr<const AudioClip> RegisterClip(const std::string& name, double length);
  void RegisterClip(std::shared_ptr<const AudioClip> clip);
  void AddSearchPath(std::string folder) { searchPath_.push_back(std::move(folder)); }
  const std::vector<std::string>& searchPath() const { return searchPath_; }

  void RenderStep() override;
  // While the game is frozen every sound holds; what the game itself had paused stays paused.
  void ApplicationPause(bool paused) override;

  // The player's volumes: every source at `master`, and music or effects at their own share.
  void SetMix(float master, float music, float effects);
  float GroupVolume(bool music) const { return master_ * (music ? music_ : effects_); }

  // Called by the components while they are enabled.
  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  void Add(AudioListener* l);
  void Remove(AudioListener* l);

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::string> searchPath_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  HandleList<AudioSource> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  float master_ = 1, music_ = 1, effects_ = 1;
  std::vector<VoiceId> heldByPause_;
};

}  // namespace nw
