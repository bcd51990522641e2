// The figures the build makes: the same bytes every time (and the ones the build wrote), closed
// skins weighted to their bones, and walks whose planted feet keep pace with the root motion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"
#include "tools/figuregen/Figures.h"
#include "tools/figuregen/Output.h"

namespace nightwake::figuregen {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Figures, AreTheSameBytesEveryTimeAndTheBuildWroteThem) {
  const auto first = GenerateAll();
  EXPECT_EQ(GenerateAll(), first);
  for (const char* expected : {"meshes/Figure_Zombie.nwmesh", "prefabs/Figure_Ghost.json", "animators/Zombie.json",
                               "animators/Ghost.json", "animators/Watcher.json"})
    EXPECT_TRUE(first.count(expected)) << expected;
  for (const auto& [path, bytes] : first)
    EXPECT_TRUE(ReadFile(std::filesystem::path(NIGHTWAKE_GENERATED_FIGURES_DIR) / path) == bytes) << path;
}

TEST(Figures, AreClosedSkinsOfAboutFiveThousandVerticesWeightedToTheirBones) {
  for (const Figure& f : AllFigures()) {
    std::vector<Slot> slots;
    const nw::Mesh m = BuildMesh(f.body, f.name, slots);
    SCOPED_TRACE(f.name);
    EXPECT_GT(m.positions.size(), 4000u);
    EXPECT_LT(m.positions.size(), 6500u);
    // Closed: every edge is shared by triangles on both sides of it, once each way round.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = m.indices[t + static_cast<size_t>(k)], b = m.indices[t + static_cast<size_t>((k + 1) % 3)];
        edges[{a, b}] += 1;
      }
    size_t open = 0;
    for (const auto& [e, n] : edges)
      if (edges.count({e.second, e.first}) == 0 || edges.at({e.second, e.first}) != n) ++open;
    EXPECT_EQ(open, 0u) << "edges with a hole beside them";
    // Wound to face out: each triangle turns the way its vertices' normals point, but for a few
    // where a thin part (a strand of hair) folds within one sample of the field.
    size_t inward = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const nw::Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
      const nw::Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
      if (glm::dot(glm::cross(b - a, c - a), n) < 0) ++inward;
    }
    EXPECT_LT(inward, m.indices.size() / 3 / 200) << "triangles turned inward";
    for (size_t v = 0; v < m.positions.size(); ++v) {
      const float sum = m.boneWeights[v].x + m.boneWeights[v].y + m.boneWeights[v].z + m.boneWeights[v].w;
      ASSERT_NEAR(sum, 1.0f, 1e-4f) << "vertex " << v;
      for (uint8_t i : m.boneIndices[v]) ASSERT_LT(i, m.bones.size());
    }
    // A person's height, standing on the ground.
    EXPECT_NEAR(m.bounds.min.y, 0.0f, 0.03f);
    EXPECT_GT(m.bounds.max.y, 1.7f);
    EXPECT_LT(m.bounds.max.y, 2.05f);
    EXPECT_GE(slots.size(), 4u) << "skin, clothes, hair and a dark spot at least";
  }
}

// Where the lower foot stands, in the figure's own space, frame by frame of a walk.
struct FootTrack {
  std::vector<nw::Vec3> planted;  // the lower ankle each frame
  std::vector<int> which;         // 0 left, 1 right
};

class Walks : public testing::TestWithParam<std::tuple<const char*, const char*, const char*>> {};

TEST_P(Walks, PlantedFeetSlideBackAtTheRootMotionsSpeed) {
  const auto [prefab, controller, state] = GetParam();
  nw::TestWorld world;
  std::string error;
  ASSERT_TRUE(world.LoadScene(std::string(R"({ "objects": [ { "name": "Walker", "components": [
      { "component": "Animator", "controller": ")") + controller + R"(", "applyRootMotion": false } ],
      "children": [ { "prefab": ")" + prefab + R"(", "name": "Figure" } ] } ] })", &error)) << error;
  auto* animator = world.Find("Walker")->GetComponent<nw::Animator>();
  animator->Play(state);
  world.Step();
  const nw::Transform& root = world.Find("Walker")->transform();
  nw::Transform* feet[2] = {&world.Find("Walker/Figure/Hips/ThighL/ShinL/FootL")->transform(),
                            &world.Find("Walker/Figure/Hips/ThighR/ShinR/FootR")->transform()};
  const double dt = nw::TestWorld::kDt;
  const float speed = animator->velocity().z;  // the root motion, metres a second forward
  ASSERT_GT(speed, 0.5f);
  // Two cycles: on every frame the lower foot has moved back by speed × dt since the last one,
  // unless the feet changed over in between.
  nw::Vec3 last[2];
  int lastLower = -1, frames = 0;
  float worst = 0, lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < static_cast<int>(2 * animator->currentStateLength() / dt); ++i) {
    world.Step();
    nw::Vec3 at[2] = {root.InverseTransformPoint(feet[0]->position()), root.InverseTransformPoint(feet[1]->position())};
    const int lower = at[0].y < at[1].y ? 0 : 1;
    if (lower == lastLower && std::abs(at[0].y - at[1].y) > 0.02f) {
      const float slide = (last[lower].z - at[lower].z) / static_cast<float>(dt);
      worst = std::max(worst, std::abs(slide - speed));
      lowest = std::min(lowest, at[lower].y), highest = std::max(highest, at[lower].y);
      ++frames;
    }
    last[0] = at[0], last[1] = at[1];
    lastLower = lower;
  }
  EXPECT_GT(frames, 40);
  EXPECT_LT(worst, 0.08f * speed) << "metres a second between the planted foot and the ground";
  EXPECT_LT(highest - lowest, 0.01f) << "a planted foot stays on the ground";
}

INSTANTIATE_TEST_SUITE_P(Figures, Walks,
                         testing::Values(std::make_tuple("Figure_Zombie", "Zombie", "walk"),
                                         std::make_tuple("Figure_Ghost", "Ghost", "run_forward")),
                         [](const auto& info) { return std::string(std::get<1>(info.param)); });

}  // namespace
}  // namespace nightwake::figuregen
