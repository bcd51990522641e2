#pragma once
// Animation in the frame: after the routines resume, every animator and clip player advances by
// the scaled frame time, fires its events and hands over its root motion. Also the library of
// animator controllers (content/animators/) and clips (content/animations/), loaded once by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace nw {

class Animator;
class Animation;

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(std::string contentDir);
  // A folder with animators/ and animations/ like the content folder's, searched after it (the
  // figures the build generates).
  void AddSearchPath(std::string folder) { searchPath_.push_back(std::move(folder)); }

  // Null with a message in `error` when the name is unknown or its file is broken.
  std::shared_ptr<const AnimatorController> Controller(const std::string& name,
                                                       std::string* error = nullptr);
  std::shared_ptr<const AnimationClip> Clip(const std::string& name, std::string* error = nullptr);
  // Controllers and clips made in code (tests, generated content) take precedence over files.
  void RegisterController(std::shared_ptr<const AnimatorController> controller);
  void RegisterClip(std::shared_ptr<const AnimationClip> clip);
  // Parses a controller description and registers it under `name`; false with the message.
  bool RegisterController(const std::string& name, const Json& description,
                          std::string* error = nullptr);

  void AnimationStep(double dt) override;

  // Called by the components while they are enabled.
  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);

 private:
  // content/<sub>/<name>.json, or the first search folder's when the content folder has none.
  std::string Locate(const std::string& sub, const std::string& name) const;
  std::string contentDir_;
  std::vector<std::string> searchPath_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> players_;
};

}  // namespace nw
