// The hunt in the real house: a menu-like scene holds the settings (MEDIUM, the first stage done)
// and hops to Level_1, which goes on at stage 2 and lets the ghost loose. In this copy of the
// content her markers stand in the bedroom, so that her patrol brings her to the player, who
// stands where he woke: she sees him, runs at him and catches him, and the respawn follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

nlohmann::json* Child(nlohmann::json& nodes, const std::string& name) {
  for (auto& n : nodes)
    if (n.value("name", "") == name) return &n;
  return nullptr;
}

TEST(GhostHunt, SheSeesChasesAndCatchesThePlayerOnMedium) {
  TempDir dir;
  const std::string content = dir.path() + "/content";
  std::filesystem::copy(NIGHTWAKE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);

  std::ifstream in(content + "/scenes/Level_1.json");
  nlohmann::json level = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  nlohmann::json* ghost = Child(level["objects"], "Ghost");
  ASSERT_NE(ghost, nullptr) << "Level_1 has its ghost block";
  nlohmann::json* markers = Child((*ghost)["children"], "GhostPositions");
  ASSERT_NE(markers, nullptr);
  (*markers)["children"] = nlohmann::json::parse(R"([
      { "name": "ByTheDoor", "tag": "GhostPositions", "position": [1.6, 0, -1.3] },
      { "name": "ByTheWardrobe", "tag": "GhostPositions", "position": [-1.2, 0, -0.9] } ])");
  dir.Write("content/scenes/Level_1.json", level.dump(1));
  dir.Write("content/scenes/GhostHunt.json", R"({ "objects": [
      { "name": "Settings", "tag": "Settings",
        "components": [ { "component": "Settings", "difficulty": 2, "actStage": 1 } ] },
      { "name": "Hop", "components": [ { "component": "OnStartLoadLevel", "_LevelName": "Level_1" } ] } ] })");

  const std::string dump = dir.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "GhostHunt", "--content-dir", content, "--seconds", "40",
                               "--dt", "0.02", "--data-dir", dir.path(), "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.HasLine("DevMode"));
  EXPECT_TRUE(r.HasLine("Go To Stage 2"));
  const int init = r.IndexOf("Init Ghost");
  ASSERT_GE(init, 0);
  const int chase = r.IndexOf("Vesper:Chase", init);
  ASSERT_GT(chase, init);
  const int attack = r.IndexOf("Vesper:Attack", chase);
  ASSERT_GT(attack, chase);

  std::ifstream state(dump);
  const auto s = nlohmann::json::parse(state);
  const auto* management = FindObject(s["objects"], "Management");
  ASSERT_NE(management, nullptr);
  // Every catch is followed by a respawn (she keeps to the bedroom here, so there are several).
  const int attempt = (*FindComponent(*management, "Stages"))["_Attempt"];
  EXPECT_GE(attempt, 2);
  int catches = 0;
  for (int at = attack; at >= 0; at = r.IndexOf("Vesper:Attack", at + 1)) ++catches;
  EXPECT_EQ(attempt - 1, catches);
  const auto* vesper = FindObject(s["objects"], "Vesper");
  ASSERT_NE(vesper, nullptr);
  const auto& g = *FindComponent(*vesper, "Ghost");
  EXPECT_EQ(g["alive"], true);
  EXPECT_NE(g["_lastSpawnPosition"], nlohmann::json::array({0, 0, 0})) << "the respawn put her away";
}

}  // namespace
}  // namespace nw::scenario
