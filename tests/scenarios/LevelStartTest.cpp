// The house started on its own, as a level designer starts it: no settings object, so developer
// mode, the scene's first stage, and the player waking up in the bedroom.
#include <gtest/gtest.h>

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
