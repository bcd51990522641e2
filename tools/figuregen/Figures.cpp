/*
 * Models each figure as data for the mesher: a skeleton made from a set of lengths, then shapes
 * placed on its bones at rest, with carved hollows, painted stains and a look for each material on
 * top. The skeleton has to be made first, because shapes are given in a bone's own axes and moved
 * to figure space through its rest matrix. A shared routine lays down the human body; the two
 * builders then add what sets a figure apart. Looks are later picked by slot number, so their
 * order in the list must follow the Slot values.
 */
#include "tools/figuregen/Figures.h"

namespace nightwake::figuregen {

namespace {

using nw::Vec3;

// A point given in a bone's own axes at rest, in figure space.
Vec3 At(const Skeleton& s, int bone, Vec3 local) { return Vec3(s.rest[bone] * nw::Vec4(local, 1.0f)); }

// Scales thickness alone, as lengths come from the skeleton. `body` widens the trunk and the base
// of the neck, `limbs` the arms and legs; head, hands and feet keep one size in every figure.
struct Girth {
  float body = 1, limbs = 1;
};

// Head, trunk, arms, hands, legs and feet common to every figure.
void AddPerson(Body& b, Girth g, Slot torso, Slot legs, Slot forearms, Slot feet) {
  // The skeleton must already be in the body: every position below is read from its rest pose.
  const Skeleton& s = b.skeleton;
  auto add = [&](Shape shape, int bone, Slot slot, float blend = 0.03f) { b.parts.push_back({shape, bone, slot, blend}); };
  const float t = g.body, l = g.limbs;
  add(Ellipsoid(At(s, kHips, {0, 0.0f, -0.005f}), Vec3(0.142f, 0.1f, 0.095f) * t), kHips, legs);
  // Spine and chest get a wider blend than the default 0.03, so the trunk reads as one form and
  // not as stacked balls.
  add(Ellipsoid(At(s, kSpine, {0, 0.08f, -0.012f}), Vec3(0.135f, 0.13f, 0.082f) * t), kSpine, torso, 0.08f);
  add(Ellipsoid(At(s, kChest, {0, 0.11f, -0.005f}), Vec3(0.172f, 0.15f, 0.1f) * t), kChest, torso, 0.08f);
  add(Ellipsoid(At(s, kHead, {0, 0.1f, 0}), {0.08f, 0.104f, 0.096f}), kHead, kSkin, 0.02f);
  add(Ellipsoid(At(s, kHead, {0, 0.035f, 0.03f}), {0.06f, 0.05f, 0.064f}), kHead, kSkin, 0.03f);
  add(Ellipsoid(At(s, kHead, {0, 0.118f, 0.072f}), {0.068f, 0.02f, 0.03f}), kHead, kSkin, 0.015f);  // brow
  add(RoundCone(At(s, kHead, {0, 0.088f, 0.09f}), At(s, kHead, {0, 0.06f, 0.112f}), 0.011f, 0.014f), kHead, kSkin, 0.012f);
  add(RoundCone(At(s, kNeck, {0, -0.03f, 0}), At(s, kHead, {0, 0.03f, 0.005f}), 0.052f * t, 0.045f), kNeck, kSkin);
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    // Only the first bone of each limb is chosen here. `arm + 1`, `arm + 2`, `leg + 1` and `leg +
    // 2` count on BoneId listing forearm and hand, shin and foot, straight after it.
    const int arm = side == 0 ? kUpperArmL : kUpperArmR, leg = side == 0 ? kThighL : kThighR;
    add(Ellipsoid(At(s, kHead, {x * 0.079f, 0.085f, -0.005f}), {0.014f, 0.03f, 0.02f}), kHead, kSkin, 0.008f);  // ear
    // The shoulder bridges the trunk and the arm: it ends on the arm's joint but belongs to the
    // chest, a little thicker there (0.054) than the arm that starts inside it (0.05).
    add(RoundCone(At(s, kChest, {x * 0.05f, 0.18f, -0.01f}), At(s, arm, {0, 0, 0}), 0.065f * t, 0.054f * l), kChest, torso);
    add(RoundCone(At(s, arm, {0, 0, 0}), At(s, arm + 1, {0, 0, 0}), 0.05f * l, 0.04f * l), arm, torso, 0.02f);
    add(RoundCone(At(s, arm + 1, {0, 0, 0}), At(s, arm + 2, {0, 0, 0}), 0.039f * l, 0.029f * l), arm + 1, forearms, 0.02f);
    // A hand: the palm flat against the thigh, the fingers together, the thumb forward.
    add(Ellipsoid(At(s, arm + 2, {0, -0.05f, 0.005f}), {0.02f, 0.05f, 0.04f}), arm + 2, kSkin, 0.015f);
    add(RoundCone(At(s, arm + 2, {0, -0.085f, 0.004f}), At(s, arm + 2, {0, -0.15f, 0.012f}), 0.019f, 0.012f), arm + 2, kSkin, 0.01f);
    add(RoundCone(At(s, arm + 2, {0, -0.025f, 0.03f}), At(s, arm + 2, {0, -0.065f, 0.052f}), 0.012f, 0.009f), arm + 2, kSkin, 0.01f);
    add(RoundCone(At(s, leg, {0, 0, 0}), At(s, leg + 1, {0, 0, 0}), 0.082f * l, 0.056f * l), leg, legs, 0.04f);
    add(RoundCone(At(s, leg + 1, {0, 0, 0}), At(s, leg + 2, {0, 0, 0}), 0.053f * l, 0.038f * l), leg + 1, legs, 0.02f);
    // The foot bone is level at rest, so these offsets are true heights. With the default build
    // the ankle is about 0.081 up: the heel's underside is at 0.081 - 0.03 - 0.042, about 9 mm,
    // and the toe's at about 2 mm, so the sole stays just above the ground.
    add(RoundCone(At(s, leg + 2, {0, -0.03f, -0.04f}), At(s, leg + 2, {0, -0.045f, 0.15f}), 0.042f, 0.034f), leg + 2, feet, 0.02f);
  }
}

}  // namespace

// Uses the default lengths apart from slightly wider shoulders, so its hips rest at 0.98 m.
Body ZombieBody() {
  Build build;
  build.shoulderWidth = 0.2f;
  Body b;
  b.skeleton = MakeSkeleton(build);
  AddPerson(b, Girth{1.0f, 1.0f}, kCloth, kCloth, kSkin, kDark);  // the sleeves torn off at the elbows
  const Skeleton& s = b.skeleton;
  // The hair is a cap set back on the skull. It rises to 0.21 where the skull ends at 0.204, and
  // reaches 16 mm further behind, but in front it stops at 0.076 against the skull's 0.096, which
  // leaves the face bare.
  b.parts.push_back({Ellipsoid(At(s, kHead, {0, 0.125f, -0.018f}), {0.085f, 0.085f, 0.094f}), kHead, kHair, 0.01f});
  // Hollow eyes and the mouth hanging open, dark inside.
  for (float x : {-1.0f, 1.0f}) {
    // Centred just in front of the skull's surface at 0.096, so about half of the ellipsoid bites
    // into the face, down to 0.078.
    b.carves.push_back({Ellipsoid(At(s, kHead, {x * 0.034f, 0.097f, 0.098f}), {0.02f, 0.016f, 0.02f})});
    // The paint sits deeper than the carve's centre, to colour the floor of the socket as well as
    // its rim.
    b.paints.push_back({At(s, kHead, {x * 0.034f, 0.097f, 0.085f}), 0.022f, kDark});
  }
  b.carves.push_back({Ellipsoid(At(s, kHead, {0, 0.04f, 0.094f}), {0.024f, 0.014f, 0.02f})});
  b.paints.push_back({At(s, kHead, {0, 0.04f, 0.085f}), 0.022f, kDark});
  b.paints.push_back({At(s, kChest, {-0.07f, 0.04f, 0.1f}), 0.07f, kAccent});
  b.paints.push_back({At(s, kSpine, {0.05f, 0.02f, 0.09f}), 0.05f, kAccent});
  b.tears = 0.7f;
  b.seed = 7;
  // A surface gets about one vertex for each cell it crosses, so the count grows with the inverse
  // square of this size: half the cell, about four times the vertices.
  b.cell = 0.0215f;  // about 5,000 vertices
  // One look for each slot: a colour, then an optional glow that stays out of the prefab when it
  // is zero.
  b.looks = {Look{{0.35f, 0.39f, 0.31f}, {0.03f, 0.035f, 0.03f}}, Look{{0.085f, 0.08f, 0.075f}},
             Look{{0.04f, 0.035f, 0.03f}}, Look{{0.03f, 0.022f, 0.02f}}, Look{{0.16f, 0.03f, 0.02f}}};
  return b;
}

// One body for two figures. `faceHidden` changes the right strand of hair, the seed and the dress,
// but never the build, so both share one skeleton and clips made for it fit either.
Body PaleWomanBody(bool faceHidden) {
  Build build;
  // The longer legs put her hips at 0.08 + 0.47 + 0.46 + 0.05 = 1.06 m, against 0.98 for the
  // default build.
  build.shin = 0.46f, build.thigh = 0.47f, build.hipWidth = 0.085f;
  build.spine = 0.11f, build.chest = 0.21f, build.neck = 0.26f, build.head = 0.11f;
  build.shoulderWidth = 0.17f, build.upperArm = 0.33f, build.forearm = 0.31f;  // arms too long
  Body b;
  b.skeleton = MakeSkeleton(build);
  const Skeleton& s = b.skeleton;
  AddPerson(b, Girth{0.85f, 0.8f}, kCloth, kSkin, kSkin, kSkin);  // barefoot
  // The dress: a bell from the waist to the floor, swaying with the legs below the hips.
  const Vec3 waist = At(s, kSpine, {0, 0.02f, 0});
  // Two cones given in figure space make the skirt. The lower one starts at 0.55, above the upper
  // one's end at 0.5, so they overlap, and its hem ends at 0.26 - 0.25 = 0.01, just off the floor.
  // The last number, the sway, is larger for the lower part.
  b.parts.push_back({RoundCone(waist, {0, 0.5f, 0}, 0.12f, 0.2f), kHips, kCloth, 0.06f, 0.35f});
  b.parts.push_back({RoundCone({0, 0.55f, 0}, {0, 0.26f, 0}, 0.2f, 0.25f), kHips, kCloth, 0.06f, 0.45f});
  // Long black hair: the crown, a fall down her back, and strands over her face.
  b.parts.push_back({Ellipsoid(At(s, kHead, {0, 0.12f, -0.012f}), {0.088f, 0.1f, 0.1f}), kHead, kHair, 0.01f});
  b.parts.push_back({Ellipsoid(At(s, kHead, {0, -0.05f, -0.07f}), {0.1f, 0.3f, 0.05f}), kHead, kHair, 0.03f});
  // The left strand covers x from -0.092 to -0.008. Hidden, the right one covers 0 to 0.09 and all
  // but closes the face; otherwise it covers 0.045 to 0.105, and the gap between them uncovers the
  // eye at 0.034.
  const float rightStrand = faceHidden ? 0.045f : 0.075f;
  b.parts.push_back({Ellipsoid(At(s, kHead, {-0.05f, -0.02f, 0.108f}), {0.042f, 0.2f, 0.018f}), kHead, kHair, 0.008f});
  b.parts.push_back({Ellipsoid(At(s, kHead, {rightStrand, -0.04f, 0.106f}), {faceHidden ? 0.045f : 0.03f, 0.19f, 0.018f}),
                     kHead, kHair, 0.008f});
  b.paints.push_back({At(s, kHead, {0.034f, 0.095f, 0.09f}), 0.014f, kDark});  // one eye shows
  b.paints.push_back({At(s, kChest, {0.05f, -0.1f, 0.09f}), 0.08f, kAccent});
  // These two stains are in figure space, since they lie on the skirt and not on a bone's shape.
  b.paints.push_back({{-0.1f, 0.45f, 0.22f}, 0.08f, kAccent});
  b.paints.push_back({{0.12f, 0.12f, 0.2f}, 0.1f, kAccent});
  b.seed = faceHidden ? 13 : 11;
  b.cell = 0.0255f;  // the dress is most of her: about 5,000 vertices
  const Look skin{{0.6f, 0.62f, 0.62f}, {0.06f, 0.07f, 0.08f}};
  const Look dress = faceHidden ? Look{{0.3f, 0.29f, 0.27f}} : Look{{0.36f, 0.35f, 0.32f}, {0.03f, 0.032f, 0.038f}};
  b.looks = {skin, dress, Look{{0.015f, 0.015f, 0.02f}}, Look{{0.8f, 0.8f, 0.75f}, {0.35f, 0.35f, 0.3f}},
             Look{{0.12f, 0.03f, 0.02f}}};
  return b;
}

// The names become part of the mesh and prefab paths, so changing one renames its files.
std::vector<Figure> AllFigures() {
  return {{"Zombie", ZombieBody()}, {"Ghost", PaleWomanBody(false)}, {"Watcher", PaleWomanBody(true)}};
}

}  // namespace nightwake::figuregen
