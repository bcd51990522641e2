/*
 * Finds controllers and clips by name, keeps them in memory, and advances the enabled animators
 * and clip players each step. A lookup tries the maps first, then the content folder, then the
 * search folders in the order they were added. Parsed and registered items share the same maps and
 * are handed out as shared pointers. Components are held through Ref and checked before use, as
 * they may go away while the step runs.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace nw {

namespace {

// Reads content/<folder>/<name>.json (comments allowed); false with the message otherwise.
bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  try {
    // The flags turn exceptions on, which the catch below needs, and let the parser skip comments.
    out = Json::parse(in, nullptr, true, true);
  } catch (const Json::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace

AnimationSystem::AnimationSystem(std::string contentDir) : contentDir_(std::move(contentDir)) {}

std::string AnimationSystem::Locate(const std::string& sub, const std::string& name) const {
  const std::string file = "/" + sub + "/" + name + ".json";
  // Opening the file serves as the test that it exists, so a file in the content folder hides one
  // of the same name in a search folder.
  if (std::ifstream(contentDir_ + file)) return contentDir_ + file;
  for (const std::string& folder : searchPath_)
    if (std::ifstream(folder + file)) return folder + file;
  return contentDir_ + file;  // missing everywhere: the message names the content folder
}

std::shared_ptr<const AnimatorController> AnimationSystem::Controller(const std::string& name,
                                                                      std::string* error) {
  // Only successes are stored, so a name that failed is looked up on disk again at the next
  // request and can succeed once its file is there.
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  std::string message;
  const std::string path = Locate("animators", name);
  Json j;
  if (!ReadJsonFile(path, j, message)) {
    message = "no animator controller named '" + name + "' (" + message + ")";
  } else {
    try {
      auto controller = ParseAnimatorController(j, name, *this);
      controllers_[name] = controller;
      return controller;
    } catch (const FieldError& e) {
      message = "animators/" + name + ".json: " + e.what();
    }
  }
  // The message is written on failure only; after a success the caller's string is left as it was.
  if (error) *error = message;
  return nullptr;
}

std::shared_ptr<const AnimationClip> AnimationSystem::Clip(const std::string& name,
                                                           std::string* error) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string message;
  const std::string path = Locate("animations", name);
  Json j;
  if (!ReadJsonFile(path, j, message)) {
    message = "no animation clip named '" + name + "' (" + message + ")";
  } else {
    try {
      auto clip = ParseAnimationClip(j, name);
      clips_[name] = clip;
      return clip;
    } catch (const FieldError& e) {
      message = "animations/" + name + ".json: " + e.what();
    }
  }
  if (error) *error = message;
  return nullptr;
}

void AnimationSystem::RegisterController(std::shared_ptr<const AnimatorController> controller) {
  // std::move is only a cast here, so the name can still be read for the key. A controller already
  // under that name is replaced in the map, while those who hold the old one keep it.
  controllers_[controller->name] = std::move(controller);
}

void AnimationSystem::RegisterClip(std::shared_ptr<const AnimationClip> clip) {
  clips_[clip->name] = std::move(clip);
}

bool AnimationSystem::RegisterController(const std::string& name, const Json& description,
                                         std::string* error) {
  try {
    // Parsing throws before anything is registered, so a broken description leaves an earlier
    // controller of that name in place.
    RegisterController(ParseAnimatorController(description, name, *this));
    return true;
  } catch (const FieldError& e) {
    if (error) *error = e.what();
    return false;
  }
}

void AnimationSystem::Add(Animator* a) { animators_.push_back(a); }
void AnimationSystem::Add(Animation* a) { players_.push_back(a); }

void AnimationSystem::Remove(Animator* a) {
  // Entries whose animator is gone are swept out along with the one asked for.
  std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r.get() == a; });
}

void AnimationSystem::Remove(Animation* a) {
  std::erase_if(players_, [a](const Ref<Animation>& r) { return !r || r.get() == a; });
}

void AnimationSystem::AnimationStep(double dt) {
  // Events may enable, disable or destroy animators; walk a copy and re-check every entry.
  const std::vector<Ref<Animator>> animators = animators_;
  for (const Ref<Animator>& a : animators)
    if (a && a->isActiveAndEnabled()) a->Advance(dt);
  // Copied only after the animators have run, so a player enabled by one of them advances in this
  // same step. A player added while this loop runs waits for the next one.
  const std::vector<Ref<Animation>> players = players_;
  for (const Ref<Animation>& p : players)
    if (p && p->isActiveAndEnabled()) p->Advance(dt);
}

}  // namespace nw
