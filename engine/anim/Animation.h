#pragma once
// The simple clip player: an ordered list of clips, each under a name, and a default clip. Plays
// one clip at a time from its start; a clip that does not loop stops at its end, holding the
// last frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace nw {

class Animation : public Component {
  NW_COMPONENT(Animation)

 public:
  static void Describe(TypeBuilder<Animation>& t);

  // Registers `clip` under `name` (its own name when empty); a clip already under that name is
  // replaced in place, so the order of the list stays.
  void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return static_cast<int>(entries_.size()); }
  std::vector<std::string> clipNames() const;
  const AnimationClip* GetClip(std::string_view name) const;

  const AnimationClip* clip() const { return defaultClip_.get(); }
  void SetClip(std::shared_ptr<const AnimationClip> clip) { defaultClip_ = std::move(clip); }

  // Plays the default clip (false when there is none) or the clip under `name` (false when
  // there is no such clip), always from its start.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view name) const { return isPlaying() && playingName_ == name; }
  float time() const { return static_cast<float>(time_); }

  void Advance(double dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
  };
  void Begin(const std::string& name, std::shared_ptr<const AnimationClip> clip);
  // Call lists and buttons reach the players through these.
  void PlayDefault() { Play(); }
  void PlayNamed(std::string name) { Play(name); }
  void ApplyPose();

  std::shared_ptr<const AnimationClip> defaultClip_;
  std::vector<std::shared_ptr<const AnimationClip>> sceneClips_;  // the "clips" scene field
  bool playAutomatically_ = true;
  std::vector<Entry> entries_;
  std::shared_ptr<const AnimationClip> playing_;
  std::string playingName_;
  double time_ = 0;
  bool registered_ = false;
};

}  // namespace nw
