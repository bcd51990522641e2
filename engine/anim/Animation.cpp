/*
 * Keeps a named list of clips and drives one of them at a time over the transforms below its
 * object. Awake fills the list, OnEnable joins the AnimationSystem, and from then on that system's
 * step calls Advance, which moves the clock and poses the tracked objects. The playing clip is
 * held by its own shared pointer, apart from the list and the default clip.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(Animation)

void Animation::Describe(TypeBuilder<Animation>& t) {
  t.Summary("The simple clip player: an ordered list of clips, each under a name, and a default clip.");
  t.Field("clip", &Animation::defaultClip_)
      .Field("clips", &Animation::sceneClips_)
      .Field("playAutomatically", &Animation::playAutomatically_)
      .Op("Play", &Animation::PlayDefault)
      .Op("PlayClip", &Animation::PlayNamed)
      .Op("Stop", &Animation::Stop);
}

void Animation::Awake() {
  for (const auto& c : sceneClips_)
    if (c) AddClip(c);
  // The test is by name, so a scene clip with the default's name keeps its entry, while Play()
  // without a name still plays the default itself.
  if (defaultClip_ && !GetClip(defaultClip_->name)) AddClip(defaultClip_);
}

void Animation::OnEnable() {
  if (auto* system = engine().Get<AnimationSystem>(); system && !registered_) {
    system->Add(this);
    registered_ = true;
  }
  // A clip still set from before a disable carries on from its old time instead of restarting.
  if (playAutomatically_ && defaultClip_ && !playing_) Play();
}

void Animation::OnDisable() {
  if (auto* system = engine().Get<AnimationSystem>(); system && registered_) system->Remove(this);
  registered_ = false;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name;
  for (Entry& e : entries_) {
    if (e.name == name) {
      e.clip = std::move(clip);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(clip)});
}

void Animation::RemoveClip(std::string_view name) {
  // The playing clip has its own owner, so erasing the entry alone would leave it running.
  if (IsPlaying(name)) Stop();
  std::erase_if(entries_, [name](const Entry& e) { return e.name == name; });
}

std::vector<std::string> Animation::clipNames() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return e.clip.get();
  return nullptr;
}

bool Animation::Play() {
  if (!defaultClip_) return false;
  Begin(defaultClip_->name, defaultClip_);
  return true;
}

bool Animation::Play(std::string_view name) {
  for (const Entry& e : entries_) {
    if (e.name == name) {
      Begin(e.name, e.clip);
      return true;
    }
  }
  return false;
}

void Animation::Stop() {
  playing_.reset();
  playingName_.clear();
  time_ = 0;
}

void Animation::Begin(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
  playing_ = std::move(clip);
  playingName_ = name;
  time_ = 0;
  ApplyPose();
}

void Animation::Advance(double dt) {
  if (!playing_) return;
  const double length = playing_->length;
  time_ += dt;
  // The length test keeps fmod from dividing by zero. With length 2, time 1.9 and a step of 0.3,
  // the clock wraps to 0.2; a looping clip of length 0 ends below at once.
  if (playing_->loop && length > 0) {
    time_ = std::fmod(time_, length);
  } else if (time_ >= length) {
    time_ = length;
    // Must come before Stop, which clears the clip and the time this pose is computed from.
    ApplyPose();  // the last frame stays
    Stop();
    return;
  }
  ApplyPose();
}

void Animation::ApplyPose() {
  if (!playing_) return;
  // Keys are timed 0..1, so 0.5 seconds into a 2 second clip samples at 0.25. A clip of no length
  // samples at its end.
  const float t = playing_->length > 0 ? static_cast<float>(time_ / playing_->length) : 1.0f;
  for (const TransformTrack& track : playing_->tracks) {
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!target) continue;
    const TrackPose pose = SampleTrack(track, t);
    if (pose.localPosition) target->SetLocalPosition(*pose.localPosition);
    if (pose.localRotation) target->SetLocalRotation(*pose.localRotation);
  }
}

}  // namespace nw
