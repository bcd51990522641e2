/*
 * Turns a clip's JSON description into an AnimationClip, samples its tracks, and loads and saves
 * clip fields as names. Parsing checks each number's type and range and sorts events and keys by
 * time, an order that sampling relies on. Sampling treats position and rotation as separate
 * channels, so a key may carry one without the other. A clip field is resolved through the
 * engine's AnimationSystem.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace nw {

namespace {

// Only a missing key gives the fallback; a value of another type, null included, throws.
float ReadNumber(const Json& j, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw FieldError(std::string("'") + key + "': expected a number");
  return j[key].get<float>();
}

Vec3 ReadVec3(const Json& j, const char* what) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw FieldError(std::string("'") + what + "': expected three numbers");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A missing time counts as 0, the start of the clip.
float ReadNormalisedTime(const Json& j) {
  const float t = ReadNumber(j, "time", 0);
  if (t < 0 || t > 1) throw FieldError("'time': expected a normalised time in 0..1");
  return t;
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& j, const std::string& name) {
  if (!j.is_object()) throw FieldError("expected an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = ReadNumber(j, "length", 1);
  if (clip->length < 0) throw FieldError("'length': expected a length of zero or more");
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) throw FieldError("'loop': expected true or false");
    clip->loop = j["loop"].get<bool>();
  }
  // Root motion is either a forward speed or a velocity in the object's own axes.
  if (j.contains("rootMotion")) {
    const Json& r = j["rootMotion"];
    // A plain number goes to the z axis: 1.5 becomes the velocity (0, 0, 1.5).
    clip->rootVelocity = r.is_number() ? Vec3{0, 0, r.get<float>()} : ReadVec3(r, "rootMotion");
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) throw FieldError("'events': expected a list");
    for (const Json& e : j["events"]) {
      if (!e.is_object() || !e.contains("call") || !e["call"].is_string())
        throw FieldError("'events': every event needs a 'call' naming an operation");
      clip->events.push_back({ReadNormalisedTime(e), e["call"].get<std::string>()});
    }
    // The stable sort keeps events at the same time in the order they were written.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const auto& a, const auto& b) { return a.normalizedTime < b.normalizedTime; });
  }
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) throw FieldError("'tracks': expected a list");
    for (const Json& t : j["tracks"]) {
      TransformTrack track;
      // The object test has to come first, since value() throws the library's own type error on
      // anything else. Missing keys read as null and fail the array test.
      if (!t.is_object() || !t.value("keys", Json()).is_array())
        throw FieldError("'tracks': every track needs a list of 'keys'");
      track.path = t.value("path", std::string());
      for (const Json& k : t["keys"]) {
        PoseKey key;
        key.normalizedTime = ReadNormalisedTime(k);
        if (k.contains("position")) key.localPosition = ReadVec3(k["position"], "position");
        if (k.contains("rotation")) key.localEuler = ReadVec3(k["rotation"], "rotation");
        track.keys.push_back(key);
      }
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const auto& a, const auto& b) { return a.normalizedTime < b.normalizedTime; });
      clip->tracks.push_back(std::move(track));
    }
  }
  return clip;
}

namespace {

// Interpolates one keyed channel (position or rotation) between the keys that carry it.
template <class Get, class Mix>
auto SampleChannel(const std::vector<PoseKey>& keys, float t, Get get, Mix mix)
    -> std::optional<std::decay_t<decltype(*get(keys.front()))>> {
  // Finds the last key at or before t and the first at or after t, passing over keys without this
  // channel. This needs the keys sorted by time. Before the first key or after the last one, the
  // nearest key's value holds.
  const PoseKey* before = nullptr;
  const PoseKey* after = nullptr;
  for (const PoseKey& k : keys) {
    if (!get(k)) continue;
    if (k.normalizedTime <= t) before = &k;
    if (k.normalizedTime >= t && !after) after = &k;
  }
  if (!before && !after) return std::nullopt;
  if (!before) return *get(*after);
  if (!after || after == before) return *get(*before);
  const float span = after->normalizedTime - before->normalizedTime;
  // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25. The span is 0 when several keys share the
  // time t; f = 0 then picks the last of them and avoids a division by zero.
  const float f = span > 0 ? (t - before->normalizedTime) / span : 0;
  return mix(*get(*before), *get(*after), f);
}

}  // namespace

TrackPose SampleTrack(const TransformTrack& track, float normalizedTime) {
  TrackPose pose;
  pose.localPosition = SampleChannel(
      track.keys, normalizedTime, [](const PoseKey& k) { return k.localPosition; },
      [](Vec3 a, Vec3 b, float f) { return math::Lerp(a, b, f); });
  // The angles are blended one by one in degrees and only then made a quaternion, so keys of 0 and
  // 360 make a full turn, passing 180 halfway. Blending quaternions would see no motion between
  // them.
  if (auto euler = SampleChannel(
          track.keys, normalizedTime, [](const PoseKey& k) { return k.localEuler; },
          [](Vec3 a, Vec3 b, float f) { return math::Lerp(a, b, f); }))
    pose.localRotation = math::Euler(*euler);
  return pose;
}

Json FieldCodec<std::shared_ptr<const AnimationClip>>::Dump(
    const std::shared_ptr<const AnimationClip>& v, const DumpContext&) {
  // Only the name is written, not the motion, so a saved field loads again only where a clip of
  // that name can be found.
  return v ? Json(v->name) : Json();
}

void FieldCodec<std::shared_ptr<const AnimationClip>>::Load(const Json& j,
                                                            std::shared_ptr<const AnimationClip>& v,
                                                            LoadContext& ctx) {
  // Cleared first, so a null value means no clip and a failed load doesn't leave the old one
  // behind.
  v.reset();
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected the name of an animation clip");
  auto* system = ctx.engine.Get<AnimationSystem>();
  if (!system) throw FieldError("animation is not available");
  std::string error;
  v = system->Clip(j.get<std::string>(), &error);
  if (!v) throw FieldError(error);
}

}  // namespace nw
