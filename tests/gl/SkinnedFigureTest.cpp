// The generated figures drawn through the real renderer: the zombie stands where he is, a person's
// silhouette against the background, and his bones bend what is drawn.
#include <nlohmann/json.hpp>

#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/gl/GlSceneFixture.h"

namespace nw::testing {
namespace {

class SkinnedFigure : public GlScene {
 protected:
  void SetUp() override {
    GlScene::SetUp();
    if (IsSkipped()) return;
    std::string error;
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "prefab": "Figure_Zombie", "name": "Figure" } ] })", &error)) << error;
    // Seen from behind, 3 m away: his right is the picture's right.
    camera = AddCamera();
    camera->transform().SetPosition({0, 1.1f, -3});
    renderWorld().settings().ambient.color = Color(1.0f);
    renderWorld().settings().ambient.intensity = 1;
    ASSERT_NE(world.Find("Figure")->GetComponent<SkinnedMeshRenderer>(), nullptr);
  }
  // Whether the figure covers the picture where `point` (world) is seen.
  bool Covers(Vec3 point) {
    const Vec3 s = camera->WorldToScreenPoint(point);
    return !Near(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)), kBackground, 0.02f);
  }
  Camera* camera = nullptr;
};

TEST_F(SkinnedFigure, ShowsAPersonsSilhouetteThatItsBonesBend) {
  Draw();
  struct Spot {
    const char* what;
    Vec3 at;
    bool covered;
  };
  const Spot spots[] = {
      {"the head", {0, 1.7f, 0}, true},          {"the chest", {0, 1.3f, 0}, true},
      {"the hips", {0, 0.95f, 0}, true},          {"a shin", {0.11f, 0.3f, 0}, true},
      {"above the head", {0, 2.0f, 0}, false},   {"beside the chest", {0.45f, 1.3f, 0}, false},
      {"between the ankles", {0, 0.15f, 0}, false}, {"above the right shoulder", {0.2f, 1.95f, 0}, false},
  };
  for (const Spot& s : spots) EXPECT_EQ(Covers(s.at), s.covered) << s.what;

  // His right arm raised straight up: the hand now stands above the shoulder.
  world.Find("Figure/Hips/Spine/Chest/UpperArmR")->transform().SetLocalEulerAngles({-180, 0, 0});
  Draw();
  EXPECT_TRUE(Covers({0.2f, 1.95f, 0})) << "the raised arm";
  EXPECT_FALSE(Covers({0.3f, 1.0f, 0})) << "where the arm hung";
}

}  // namespace
}  // namespace nw::testing
