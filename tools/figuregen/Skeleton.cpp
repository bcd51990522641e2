/*
 * Turns a build's lengths into a skeleton and places its bones in figure space. Offsets and rest
 * angles are filled in first, and the rest matrices are then computed by the same routine that
 * places any other pose, so rest and motion cannot disagree.
 */
#include "tools/figuregen/Skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

namespace nightwake::figuregen {

// Rows must follow BoneId, and a parent must come before its children, since PoseBones goes
// through them once.
const std::array<BoneDef, kBoneCount> kBones = {{
    {"Hips", -1}, {"Spine", kHips}, {"Chest", kSpine}, {"Neck", kChest}, {"Head", kNeck},
    {"UpperArmL", kChest}, {"ForearmL", kUpperArmL}, {"HandL", kForearmL},
    {"UpperArmR", kChest}, {"ForearmR", kUpperArmR}, {"HandR", kForearmR},
    {"ThighL", kHips}, {"ShinL", kThighL}, {"FootL", kShinL},
    {"ThighR", kHips}, {"ShinR", kThighR}, {"FootR", kShinR},
}};

Skeleton MakeSkeleton(const Build& b) {
  Skeleton s;
  // Must be set before hipHeight() is called, which reads the lengths from it.
  s.build = b;
  s.offset.fill(nw::Vec3(0.0f));
  s.restEuler.fill(nw::Vec3(0.0f));
  s.offset[kHips] = {0, s.hipHeight(), 0};
  s.offset[kSpine] = {0, b.spine, 0};
  s.offset[kChest] = {0, b.chest, 0};
  s.offset[kNeck] = {0, b.neck, 0};
  s.offset[kHead] = {0, b.head, 0};
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;  // left is -X
    const int arm = side == 0 ? kUpperArmL : kUpperArmR;
    s.offset[arm] = {x * b.shoulderWidth, b.shoulderHeight, 0};
    s.offset[arm + 1] = {0, -b.upperArm, 0};
    s.offset[arm + 2] = {0, -b.forearm, 0};
    s.restEuler[arm] = {0, 0, x * b.armSpread};  // a negative roll carries the left arm out
    const int leg = side == 0 ? kThighL : kThighR;
    // The drop of 0.05 matches the 0.05 that hipHeight() adds, so the two cancel out and the ankle
    // lands near its set height.
    s.offset[leg] = {x * b.hipWidth, -0.05f, 0};
    s.offset[leg + 1] = {0, -b.thigh, 0};
    s.offset[leg + 2] = {0, -b.shin, 0};
    s.restEuler[leg] = {0, 0, x * b.legSpread};
    // The shin has no turn of its own, so the foot has only the thigh's roll to undo.
    s.restEuler[leg + 2] = {0, 0, -x * b.legSpread};  // the feet flat on the ground again
  }
  // Comes last, as it reads every offset and angle set above.
  s.rest = PoseBones(s, s.restEuler, s.offset[kHips]);
  return s;
}

// Walks up to the root, putting each parent in front: kHandL gives
// "Hips/Spine/Chest/UpperArmL/ForearmL/HandL".
std::string BonePath(int bone) {
  std::string path = kBones[bone].name;
  for (int p = kBones[bone].parent; p >= 0; p = kBones[p].parent) path = std::string(kBones[p].name) + "/" + path;
  return path;
}

std::array<nw::Mat4, kBoneCount> PoseBones(const Skeleton& s, const std::array<nw::Vec3, kBoneCount>& euler,
                                           nw::Vec3 hipsPosition) {
  std::array<nw::Mat4, kBoneCount> world;
  for (int i = 0; i < kBoneCount; ++i) {
    // The hips take the given position in place of their offset, which lets a pose move the whole
    // body.
    const nw::Vec3 at = i == kHips ? hipsPosition : s.offset[i];
    // Turned first and then moved, so a bone rotates about its own joint.
    const nw::Mat4 local = glm::translate(nw::Mat4(1.0f), at) * glm::mat4_cast(nw::math::Euler(euler[i]));
    world[i] = kBones[i].parent < 0 ? local : world[kBones[i].parent] * local;
  }
  return world;
}

}  // namespace nightwake::figuregen
