#pragma once
// The skeleton every figure shares: seventeen bones from the hips, named as the clips and the
// figure prefabs name them. A build gives the lengths; the rest pose stands the figure on its feet
// at the origin, facing +Z, arms a little away from the body so they do not melt into it.
#include <array>
#include <string>

#include "engine/core/Math.h"

namespace nightwake::figuregen {

enum BoneId {
  kHips, kSpine, kChest, kNeck, kHead,
  kUpperArmL, kForearmL, kHandL, kUpperArmR, kForearmR, kHandR,
  kThighL, kShinL, kFootL, kThighR, kShinR, kFootR,
  kBoneCount
};

// Lengths in metres of one figure's body.
struct Build {
  float ankle = 0.08f;     // the ankle joint above the ground
  float shin = 0.42f;
  float thigh = 0.43f;
  float hipWidth = 0.095f;  // each hip joint from the middle
  float spine = 0.1f, chest = 0.2f, neck = 0.24f, head = 0.1f;  // up the back to the skull's pivot
  float shoulderWidth = 0.19f, shoulderHeight = 0.2f;             // the shoulder joints above the chest bone
  float upperArm = 0.29f, forearm = 0.26f;
  float armSpread = 14;  // degrees the arms stand away from the body at rest
  float legSpread = 3;
};

struct BoneDef {
  const char* name;
  int parent;  // -1 for the hips
};
extern const std::array<BoneDef, kBoneCount> kBones;

struct Skeleton {
  Build build;
  std::array<nw::Vec3, kBoneCount> offset;    // local position under the parent
  std::array<nw::Vec3, kBoneCount> restEuler;  // local rotation at rest, degrees
  std::array<nw::Mat4, kBoneCount> rest;       // figure space at rest
  nw::Vec3 joint(int bone) const { return nw::Vec3(rest[bone][3]); }
  float legLength() const { return build.thigh + build.shin; }
  float hipHeight() const { return build.ankle + legLength() + 0.05f; }
};

Skeleton MakeSkeleton(const Build& build);
// The path of a bone below the figure's root: "Hips/Spine/Chest".
std::string BonePath(int bone);
// Figure-space placements of every bone for local rotations (degrees) and a hips position.
std::array<nw::Mat4, kBoneCount> PoseBones(const Skeleton& s, const std::array<nw::Vec3, kBoneCount>& euler,
                                           nw::Vec3 hipsPosition);

}  // namespace nightwake::figuregen
