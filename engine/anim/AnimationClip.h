#pragma once
// A piece of motion: how long it runs, whether it loops, how fast it carries its object (root
// motion), the moments at which it calls operations on its object, and optional keyed poses for
// child objects. Controller states and the simple clip player both play clips.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/FieldCodec.h"

namespace nw {

class Transform;

struct AnimationEvent {
  float normalizedTime = 0;  // 0..1 of the clip
  std::string operation;     // bound operation called on the clip's object
};

struct PoseKey {
  float normalizedTime = 0;
  std::optional<Vec3> localPosition;
  std::optional<Vec3> localEuler;  // degrees
};

// Keys for one child object, found by path below the animated object ("" for the object itself).
struct TransformTrack {
  std::string path;
  std::vector<PoseKey> keys;  // sorted by time
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  Vec3 rootVelocity{0.0f};  // metres per second in the object's own axes
  std::vector<AnimationEvent> events;  // sorted by time
  std::vector<TransformTrack> tracks;
};

// Reads a clip from its JSON description; throws FieldError naming what is wrong.
std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& j, const std::string& name);

// The pose of one tracked child at a normalised time; both fields empty when the track keys
// neither position nor rotation.
struct TrackPose {
  std::optional<Vec3> localPosition;
  std::optional<Quat> localRotation;
};
TrackPose SampleTrack(const TransformTrack& track, float normalizedTime);

// Clip fields in scene files name a clip of content/animations/ (or one registered in memory).
template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> {
  static void Load(const Json& j, std::shared_ptr<const AnimationClip>& v, LoadContext& ctx);
  static Json Dump(const std::shared_ptr<const AnimationClip>& v, const DumpContext&);
  static std::string TypeName() { return "animation clip name"; }
};

}  // namespace nw
