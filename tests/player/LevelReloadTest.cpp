// The designer's reload of a level (F5): the player stays where they stood and looked, the level
// goes on at the stage it had reached.
#include <gtest/gtest.h>

#include "engine/devtools/HotReload.h"
#include "engine/render/Camera.h"
#include "game/player/ViewTurn.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {
namespace {

struct ReloadCase {
  const char* name;
  bool fromTheMenu;  // a settings object, as a level entered from the menu has
};

class LevelReload : public testing::TestWithParam<ReloadCase> {};

TEST_P(LevelReload, KeepsThePlayersPoseAndTheStage) {
  TestWorld w;
  LoadLevel(w, {.withSettings = GetParam().fromTheMenu});
  w.StepSeconds(2);
  ManagementOf(w)->GoToStage(5);  // a stage without a routine: only the counter moves
  GameObject* player = w.Find("Player");
  player->transform().SetPosition({1.5f, player->transform().position().y, -2});
  view::Turn(*player, 70, 20);
  w.StepSeconds(0.5);
  Transform& camera = player->GetComponentInChildren<Camera>(true)->transform();
  const Vec3 position = player->transform().position();
  const Quat view = camera.rotation();

  w.log().Clear();
  ASSERT_TRUE(ReloadScene(w.engine()).reloaded);
  GameObject* again = w.Find("Player");
  ASSERT_NE(again, player) << "the level was not built anew";
  w.StepSeconds(3);  // past the start-up and the wake-up

  EXPECT_EQ(ManagementOf(w)->Stage, 5);
  EXPECT_TRUE(w.log().Contains("Go To Stage 5"));
  EXPECT_FALSE(w.log().Contains("Go To Stage 1"));
  Transform& cameraAgain = again->GetComponentInChildren<Camera>(true)->transform();
  EXPECT_NEAR(glm::distance(again->transform().position(), position), 0, 0.05f);
  EXPECT_NEAR(math::Angle(cameraAgain.rotation(), view), 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Runs, LevelReload,
                         testing::Values(ReloadCase{"Developer", false}, ReloadCase{"FromTheMenu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nw::test
