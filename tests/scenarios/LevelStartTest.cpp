// The house started on its own, as a level designer starts it: no settings object, so developer
// mode, the scene's first stage, and the player waking up in the bedroom.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

TEST(LevelStart, TheHouseWithoutSettingsRunsInDeveloperMode) {
  TempDir data;
  const std::string dump = data.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "8", "--dt", "0.02",
                               "--data-dir", data.path(), "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.front(), std::string("Content : ") + NIGHTWAKE_CONTENT_DIR) << "the first line says what it is";
  const int dev = r.IndexOf("DevMode");
  ASSERT_GE(dev, 0);
  EXPECT_GT(r.IndexOf("Go To Stage 1", dev), dev);
  EXPECT_FALSE(r.HasLine("Saved!"));

  std::ifstream in(dump);
  const auto state = nlohmann::json::parse(in);
  const auto* player = FindObject(state["objects"], "Player");
  ASSERT_NE(player, nullptr);
  const auto* p = FindComponent(*player, "Player");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((*p)["HP"], 4);
  EXPECT_EQ((*p)["alive"], true);
  // Eight seconds in, the wake-up is over and the player has control.
  EXPECT_EQ((*p)["isMoving"], true);
  const auto* cc = FindComponent(*player, "CharacterController");
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ((*cc)["enabled"], true);
}

// Once awake, before any step, the view rests where the walk will hold it (not low and askew),
// and developer play never brings up the touch widgets.
TEST(LevelStart, AfterTheWakeUpTheViewRestsLevelAndNoTouchWidgetsShow) {
  TempDir data;
  const std::string dump = data.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "10", "--dt", "0.02",
                               "--data-dir", data.path(), "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto state = ReadDump(dump);
  const auto* eyes = FindPath(state["objects"], "Player/Body/Head/Eyes");
  ASSERT_NE(eyes, nullptr);
  EXPECT_NEAR((*eyes)["position"][1].get<double>(), 0.0, 0.015);  // the idle breath at most
  for (int axis = 0; axis < 3; ++axis) {
    const double a = (*eyes)["rotation"][axis].get<double>();
    EXPECT_LT(std::min(a, 360.0 - a), 0.5) << axis;
  }
  const auto* touch = FindPath(state["objects"], "Player/Interface/TouchControls");
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ((*touch)["active"], false);
}

TEST(LevelStart, TheMenuSceneKeepsItsSettingsAndWritesThemOnQuit) {
  TempDir data;
  const RunResult r = RunGame({"--headless", "--scene", "MainMenu", "--frames", "10", "--data-dir",
                               data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.HasLine("Path : " + data.path()));
  std::ifstream settings(data.path() + "/Settings.nws", std::ios::binary);
  EXPECT_TRUE(settings.good());
}

}  // namespace
}  // namespace nw::scenario
