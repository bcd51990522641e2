// Skinned meshes: a turned bone carries its vertices by their weights, and an animator fading
// between two poses bends the mesh halfway between them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// An upright arm: the root bone at the origin, the forearm bone 1 m up. Vertex 0 belongs to the
// root, vertex 1 (2 m up) to the forearm, vertex 2 (1.5 m up) half to each, vertex 3 a quarter
// to the forearm.
Mesh TwoBoneArm() {
  Mesh m;
  m.name = "TwoBoneArm";
  m.positions = {{0, 0.5f, 0}, {0, 2, 0}, {0, 1.5f, 0}, {0.2f, 1, 0}};
  m.normals.assign(4, Vec3(1, 0, 0));
  m.indices = {0, 1, 2, 0, 2, 3};
  m.bones = {{"Root", -1, Mat4(1.0f)}, {"Fore", 0, glm::translate(Mat4(1.0f), Vec3(0, -1, 0))}};
  m.boneIndices = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}};
  m.boneWeights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.75f, 0.25f, 0, 0}};
  m.RecalculateBounds();
  return m;
}

constexpr const char* kArmScene = R"({ "objects": [
  { "name": "Arm", "position": [5, 0, 0], "rotation": [0, 90, 0], "components": [
      { "component": "SkinnedMeshRenderer", "mesh": "TwoBoneArm" } ],
    "children": [ { "name": "Root", "children": [ { "name": "Fore", "position": [0, 1, 0] } ] } ] } ] })";

class Skinning : public testing::Test {
 protected:
  void SetUp() override {
    world.engine().Get<MeshLibrary>()->Add(TwoBoneArm());
    std::string error;
    ASSERT_TRUE(world.LoadScene(kArmScene, &error)) << error;
    skin = world.Find("Arm")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
  }
  std::vector<Vec3> Bent() {
    std::vector<Vec3> out;
    SkinPositions(*skin->mesh, skin->BoneMatrices(), out);
    return out;
  }
  TestWorld world;
  SkinnedMeshRenderer* skin = nullptr;
};

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-4f) << what << ": got " << got.x << ", " << got.y << ", " << got.z;
}

TEST_F(Skinning, ATurnedBoneMovesItsVerticesByTheirWeights) {
  // Nothing turned: every vertex where the mesh has it, wherever the object stands.
  const std::vector<Vec3> rest = Bent();
  for (size_t v = 0; v < rest.size(); ++v) ExpectNear(rest[v], skin->mesh->positions[v], "at rest " + std::to_string(v));

  struct Case {
    const char* what;
    const char* bone;  // its path
    Vec3 euler;  // the bone's new local rotation
    Vec3 pos;    // and position
    Vec3 want[4];
  };
  // The forearm turned a quarter round Z about the elbow (0, 1, 0) carries (0, 2, 0) to (-1, 1, 0).
  const Case cases[] = {
      {"elbow bent", "Arm/Root/Fore", {0, 0, 90}, {0, 1, 0},
       {{0, 0.5f, 0}, {-1, 1, 0}, {-0.25f, 1.25f, 0}, {0.15f, 1.05f, 0}}},
      {"forearm lifted", "Arm/Root/Fore", {0, 0, 0}, {0, 1.4f, 0},
       {{0, 0.5f, 0}, {0, 2.4f, 0}, {0, 1.7f, 0}, {0.2f, 1.1f, 0}}},
      {"whole arm moved by the root", "Arm/Root", {0, 0, 0}, {0, 0, 2},
       {{0, 0.5f, 2}, {0, 2, 2}, {0, 1.5f, 2}, {0.2f, 1, 2}}},
  };
  for (const Case& c : cases) {
    GameObject* o = world.Find(c.bone);
    ASSERT_NE(o, nullptr) << c.what;
    Transform* bone = &o->transform();
    const Vec3 oldPos = bone->localPosition();
    const Quat oldRot = bone->localRotation();
    bone->SetLocalPosition(c.pos);
    bone->SetLocalEulerAngles(c.euler);
    const std::vector<Vec3> bent = Bent();
    for (size_t v = 0; v < 4; ++v) ExpectNear(bent[v], c.want[v], std::string(c.what) + ", vertex " + std::to_string(v));
    bone->SetLocalPosition(oldPos);
    bone->SetLocalRotation(oldRot);
  }
}

TEST_F(Skinning, TheBoxFollowsTheBonesAndAMissingBoneStaysAtRest) {
  Transform& fore = world.Find("Arm/Root/Fore")->transform();
  fore.SetLocalPosition({0, 3, 0});
  EXPECT_GT(skin->localBounds().max.y, 3.0f) << "the box reaches the raised forearm";
  world.scene().Destroy(world.Find("Arm/Root/Fore"));
  world.Step();
  const std::vector<Vec3> bent = Bent();
  ExpectNear(bent[1], {0, 2, 0}, "a vertex of the removed bone");
}

TEST(SkinningBlend, AFadeBetweenTwoClipsBendsTheMeshBetweenTheirPoses) {
  TestWorld world;
  world.engine().Get<MeshLibrary>()->Add(TwoBoneArm());
  // Straight, then bent a quarter round; the fade lasts the bent clip's whole second.
  std::string error;
  ASSERT_TRUE(world.engine().Get<AnimationSystem>()->RegisterController("Elbow", Json::parse(R"({
    "default": "Straight",
    "states": [
      { "name": "Straight", "length": 1, "loop": true, "tracks": [
          { "path": "Root/Fore", "keys": [ { "time": 0, "rotation": [0, 0, 0] }, { "time": 1, "rotation": [0, 0, 0] } ] } ] },
      { "name": "Bent", "length": 1, "loop": true, "tracks": [
          { "path": "Root/Fore", "keys": [ { "time": 0, "rotation": [0, 0, 90] }, { "time": 1, "rotation": [0, 0, 90] } ] } ] } ] })"),
                                                                       &error)) << error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [
    { "name": "Arm", "components": [ { "component": "SkinnedMeshRenderer", "mesh": "TwoBoneArm" },
                                     { "component": "Animator", "controller": "Elbow" } ],
      "children": [ { "name": "Root", "children": [ { "name": "Fore", "position": [0, 1, 0] } ] } ] } ] })", &error)) << error;
  auto* skin = world.Find("Arm")->GetComponent<SkinnedMeshRenderer>();
  auto* animator = world.Find("Arm")->GetComponent<Animator>();
  world.Step();
  animator->CrossFade("Bent", 1.0f);
  std::vector<Vec3> out;
  struct Stage {
    double seconds;   // into the fade
    float degrees;    // the elbow's bend then
  };
  double at = 0;
  for (const Stage s : {Stage{0.25, 22.5f}, Stage{0.5, 45}, Stage{1.0, 90}}) {
    world.StepSeconds(s.seconds - at);
    at = s.seconds;
    SkinPositions(*skin->mesh, skin->BoneMatrices(), out);
    const float r = s.degrees * math::kDeg2Rad;
    ExpectNear(out[1], {-std::sin(r), 1 + std::cos(r), 0}, "the hand after " + std::to_string(s.seconds) + " s");
    // Half weighted to the forearm: the mean of its rest place and where the forearm takes it.
    ExpectNear(out[2], (Vec3(0, 1.5f, 0) + Vec3(-0.5f * std::sin(r), 1 + 0.5f * std::cos(r), 0)) * 0.5f, "the elbow's skin");
  }
}

}  // namespace
}  // namespace nw
