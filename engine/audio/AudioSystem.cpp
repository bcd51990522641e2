/*
 * Turns sound names into clips and drives the audio backend frame by frame. Clips come from files
 * along the search path or from RegisterClip, and both share one cache that keeps them for the
 * system's whole life. Sources and listeners join and leave through Add and Remove; RenderStep
 * then passes on the listener, lets the sources sync their voices, and advances the backend last,
 * so that voices run on this frame's settings. A pause of the application notes the voices it
 * stopped, so that resuming touches only those.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Suggest.h"

namespace nw {

AudioSystem::AudioSystem(Engine& engine, const std::string& contentDir,
                         std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
  searchPath_.push_back(contentDir + "/sounds");
  // Empty parts are skipped: "a::b" adds a and b. An empty folder would make Clip look in the root
  // of the file system.
  if (const char* extra = std::getenv("NIGHTWAKE_SOUND_PATH"); extra && *extra) {
    std::stringstream list(extra);
    for (std::string folder; std::getline(list, folder, ':');)
      if (!folder.empty()) searchPath_.push_back(folder);
  }
  // The listener volume belongs to the running game; a new game starts at full volume.
  AudioListener::SetVolume(1);
}

AudioSystem::~AudioSystem() = default;

std::shared_ptr<const AudioClip> AudioSystem::Clip(const std::string& name, std::string* error) {
  // The cache comes before the check of the name, so a registered clip is found whatever its name,
  // and hides a file of the same name.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string reason;
  if (!name.empty() && name.find("..") == std::string::npos) {
    // Folder order outranks file type: an .ogg in an earlier folder wins over a .wav in a later
    // one.
    for (const std::string& folder : searchPath_) {
      const std::string stem = folder + "/" + name;
      std::shared_ptr<AudioClip> clip;
      std::error_code ec;
      if (std::filesystem::is_regular_file(stem + ".wav", ec))
        clip = LoadWavClip(stem + ".wav", name, reason);
      else if (std::filesystem::is_regular_file(stem + ".ogg", ec))
        clip = LoadOggClip(stem + ".ogg", name, reason);
      else
        continue;
      if (!clip) break;  // found but unreadable: say why rather than look further
      clips_[name] = clip;
      return clip;
    }
  }
  if (error && reason.empty()) {
    std::vector<std::string> known = FileNames(searchPath_, {".wav", ".ogg"});
    for (const auto& [n, clip] : clips_) known.push_back(n);
    reason = "no sound named '" + name + "'" + DidYouMean(name, known, "sound");
  }
  if (error) *error = reason;
  return nullptr;
}

std::shared_ptr<const AudioClip> AudioSystem::RegisterClip(const std::string& name, double length) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = length;
  clips_[name] = clip;
  return clip;
}

// The clip must not be null, since its own name is the key. An entry of that name is replaced,
// while holders of the old clip keep it.
void AudioSystem::RegisterClip(std::shared_ptr<const AudioClip> clip) {
  clips_[clip->name] = std::move(clip);
}

void AudioSystem::Add(AudioSource* s) { sources_.Add(s); }
void AudioSystem::Add(AudioListener* l) { listeners_.push_back(l); }

void AudioSystem::Remove(AudioSource* s) {
  sources_.Remove(s);
}

void AudioSystem::Remove(AudioListener* l) {
  // References whose listener is already gone are swept out along the way.
  std::erase_if(listeners_, [l](const Ref<AudioListener>& r) { return !r || r.get() == l; });
}

void AudioSystem::RenderStep() {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  // The first active listener in order of joining is heard; with none, the ears stay at the
  // origin, unrotated.
  for (const Ref<AudioListener>& l : listeners_) {
    if (l && l->isActiveAndEnabled()) {
      position = l->transform().position();
      rotation = l->transform().rotation();
      break;
    }
  }
  backend_->SetListener(position, rotation, AudioListener::volume());
  for (AudioSource* s : sources_.items()) s->SyncVoices();
  backend_->Advance(engine_.time().unscaledDeltaTime);
}

void AudioSystem::SetMix(float master, float music, float effects) {
  master_ = std::clamp(master, 0.0f, 1.0f);
  music_ = std::clamp(music, 0.0f, 1.0f);
  effects_ = std::clamp(effects, 0.0f, 1.0f);
}

void AudioSystem::ApplicationPause(bool paused) {
  if (!paused) {
    for (VoiceId v : heldByPause_) backend_->SetPaused(v, false);
    heldByPause_.clear();
    return;
  }
  for (AudioSource* s : sources_.items()) {
    for (VoiceId v : s->voices()) {
      // Voices already held are no longer Playing, so a second pause in a row does not list them
      // twice.
      if (backend_->State(v) != VoiceState::Playing) continue;
      backend_->SetPaused(v, true);
      heldByPause_.push_back(v);
    }
  }
}

}  // namespace nw
