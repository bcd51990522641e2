#pragma once
// The figures' motion as data: poses keyed over time for every bone, written out as the states
// of animator controllers (and as clips for the simple clip player). Every key poses every bone,
// so a cross-fade between any two states blends the whole body.
#include <array>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "tools/figuregen/Skeleton.h"

namespace nightwake::figuregen {

struct Pose {
  std::array<nw::Vec3, kBoneCount> euler{};  // local rotations, degrees
  nw::Vec3 hips{0.0f};                       // the hips moved from where they stand at rest
  Pose& Set(int bone, nw::Vec3 e) { euler[bone] = e; return *this; }
  Pose& Add(int bone, nw::Vec3 e) { euler[bone] += e; return *this; }
};

struct Key {
  float time;  // 0..1 of the clip
  Pose pose;
};

struct ClipDef {
  std::string name;
  float length = 1;
  bool loop = false;
  float forward = 0;  // root motion, metres per second along +Z
  std::vector<Key> keys;
};

struct ControllerDef {
  std::string name;
  std::string prefix;  // the figure's path below the animated object ("Figure/")
  std::string defaultState;
  std::vector<ClipDef> states;
  std::vector<int> unanimated;  // bones no state keys (the zombie's head: the look-at turns it)
};

// A walk of `length` seconds carrying the figure `forward` m/s: each foot planted for half the
// cycle, sliding back under the body at exactly that speed, straight-legged, the hips riding on
// the planted leg. `kneeLift` bends the swinging knee (degrees); `upper` is the body above the
// hips, and `arms` swings the arms by that many degrees.
ClipDef Walk(const Skeleton& s, const std::string& name, float length, float forward, float kneeLift,
             const Pose& upper, float arms);

ControllerDef ZombieController(const Skeleton& s);
ControllerDef GhostController(const Skeleton& s);
ControllerDef WatcherController(const Skeleton& s);
// The scare figure's clips for the simple clip player, posed below the figure's own root.
std::vector<ClipDef> WatcherScareClips(const Skeleton& s);

// A clip as the engine reads it: a state of a controller, or a clip file of content/animations.
nw::Json ClipJson(const ClipDef& clip, const std::string& prefix, const Skeleton& s,
                  const std::vector<int>& unanimated = {});
nw::Json ControllerJson(const ControllerDef& c, const Skeleton& s);

}  // namespace nightwake::figuregen
