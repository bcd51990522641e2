// The designer's reload of a level (F5): the player stays where they stood and looked, the level
// goes on at the stage it had reached.
#include <gtest/gtest.h>

#include "engine/devtools/HotReload.h"
#include "engine/render/Camera.h"
#include "game/player/ViewTurn.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {
namespace {

// Where the player stands and how they turned: the head's yaw and the camera's pitch (the eyes
// between them belong to the wake-up and the sway, which play on their own).
struct Pose {
  Vec3 position;
  float yaw, pitch;
};
Pose PoseOf(TestWorld& w) {
  GameObject* player = w.scene().FindWithTag("Playr");
  Transform& camera = player->GetComponentInChildren<Camera>(true)->transform();
  return {player->transform().position(), camera.parent()->parent()->localEulerAngles().y,
          camera.localEulerAngles().x};
}

// Plays a while, moves on to `stage`, walks the player aside and turns the view, then reloads and
// plays past the level's start-up and wake-up again.
void ReloadMidway(TestWorld& w, int stage) {
  w.StepSeconds(4);
  ManagementOf(w)->GoToStage(stage);
  GameObject* player = w.scene().FindWithTag("Playr");
  player->transform().SetPosition({0.5f, player->transform().position().y, -1});
  view::Turn(*player, -40, -15);
  w.StepSeconds(0.5);
  const Pose before = PoseOf(w);
  w.log().Clear();
  ASSERT_TRUE(ReloadScene(w.engine()).reloaded);
  ASSERT_NE(w.scene().FindWithTag("Playr"), player) << "the level was not built anew";
  w.StepSeconds(5);
  const Pose after = PoseOf(w);
  EXPECT_EQ(ManagementOf(w)->Stage, stage);
  EXPECT_TRUE(w.log().Contains("Go To Stage " + std::to_string(stage)));
  EXPECT_FALSE(w.log().Contains("Go To Stage 1"));
  EXPECT_NEAR(glm::distance(after.position, before.position), 0, 0.05f);
  EXPECT_NEAR(math::DeltaAngle(after.yaw, before.yaw), 0, 0.01f);
  EXPECT_NEAR(math::DeltaAngle(after.pitch, before.pitch), 0, 0.01f);
}

struct ReloadCase {
  const char* name;
  bool fromTheMenu;  // a settings object, as a level entered from the menu has
};

class LevelReload : public testing::TestWithParam<ReloadCase> {};

TEST_P(LevelReload, KeepsThePlayersPoseAndTheStage) {
  TestWorld w;
  LoadLevel(w, {.withSettings = GetParam().fromTheMenu});
  ReloadMidway(w, 5);  // a stage without a routine: only the counter moves
}

INSTANTIATE_TEST_SUITE_P(Runs, LevelReload,
                         testing::Values(ReloadCase{"Developer", false}, ReloadCase{"FromTheMenu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real house and player, whose wake-up turns the eyes after the reload.
TEST(LevelReload, TheHouseKeepsThePlayersPoseAndTheStage) {
  TestWorld w;
  std::string error;
  ASSERT_TRUE(w.engine().scenes().LoadSceneNow("Level_1", &error)) << error;
  ReloadMidway(w, 7);
}

}  // namespace
}  // namespace nw::test
