// The hunt in the real house: a menu-like scene holds the settings (MEDIUM, the first stage done)
// and hops to Level_1, which goes on at stage 2 and lets the ghost loose. In this copy of the
// content her markers stand in the bedroom, so that her patrol brings her to the player, who
// stands where he woke: she sees him, runs at him and catches him, and the respawn follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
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

// A copy of the content whose Level_1 has the ghost's markers in the bedroom, and a menu-like
// scene "GhostHunt" that hops to it with the first stage done.
std::string HuntContent(const TempDir& dir) {
  const std::string content = dir.path() + "/content";
  std::filesystem::copy(NIGHTWAKE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::ifstream in(content + "/scenes/Level_1.json");
  nlohmann::json level = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  nlohmann::json* ghost = Child(level["objects"], "Ghost");
  EXPECT_NE(ghost, nullptr) << "Level_1 has its ghost block";
  if (!ghost) return content;
  nlohmann::json* markers = Child((*ghost)["children"], "GhostPositions");
  EXPECT_NE(markers, nullptr);
  if (!markers) return content;
  (*markers)["children"] = nlohmann::json::parse(R"([
      { "name": "ByTheDoor", "tag": "GhostPositions", "position": [1.6, 0, -1.3] },
      { "name": "ByTheWardrobe", "tag": "GhostPositions", "position": [-1.2, 0, -0.9] } ])");
  dir.Write("content/scenes/Level_1.json", level.dump(1));
  dir.Write("content/scenes/GhostHunt.json", R"({ "objects": [
      { "name": "Settings", "tag": "Settings",
        "components": [ { "component": "Settings", "difficulty": 2, "actStage": 1 } ] },
      { "name": "Hop", "components": [ { "component": "OnStartLoadLevel", "_LevelName": "Level_1" } ] } ] })");
  return content;
}

int CountLines(const RunResult& r, const std::string& line) {
  int n = 0;
  for (int at = r.IndexOf(line); at >= 0; at = r.IndexOf(line, at + 1)) ++n;
  return n;
}

TEST(GhostHunt, SheSeesChasesAndCatchesThePlayerOnMedium) {
  TempDir dir;
  const std::string content = HuntContent(dir);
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

// The same hunt, 60 s from stage 2, at 100, 144, 60, 30 and 20 frames a second: the same game in
// outline — as many attacks (within one), the same catches, the same end.
TEST(GhostHunt, TheHuntIsTheSameAtEveryFrameRate) {
  TempDir dir;
  const std::string content = HuntContent(dir);
  struct Outcome {
    int attacks, chases, attempt;
    bool death;
  };
  std::vector<Outcome> outcomes;
  const std::vector<std::string> rates = {"0.01", "0.00694444444444", "0.0166666666667", "0.0333333333333", "0.05"};
  for (const std::string& dt : rates) {
    SCOPED_TRACE("dt " + dt);
    const std::string dump = dir.path() + "/state-" + dt + ".json";
    const RunResult r = RunGame({"--headless", "--scene", "GhostHunt", "--content-dir", content, "--seconds", "60",
                                 "--dt", dt, "--data-dir", dir.path() + "/data-" + dt, "--dump", dump});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream state(dump);
    const auto s = nlohmann::json::parse(state);
    const auto* management = FindObject(s["objects"], "Management");
    ASSERT_NE(management, nullptr);
    outcomes.push_back({CountLines(r, "Vesper:Attack"), CountLines(r, "Vesper:Chase"),
                        (*FindComponent(*management, "Stages"))["_Attempt"].get<int>(),
                        r.HasLine("No TouchMenu below the player: no death menu")});
  }
  const Outcome& first = outcomes.front();
  EXPECT_GE(first.attacks, 2) << "the hunt comes to catches at all";
  for (size_t i = 0; i < outcomes.size(); ++i) {
    SCOPED_TRACE("dt " + rates[i]);
    EXPECT_LE(std::abs(outcomes[i].attacks - first.attacks), 1);
    EXPECT_EQ(outcomes[i].attempt, first.attempt) << "the same catches";
    EXPECT_EQ(outcomes[i].death, first.death) << "the same end";
    std::cout << "[ hunt ] dt " << rates[i] << ": " << outcomes[i].attacks << " attacks, " << outcomes[i].chases
              << " chases, attempt " << outcomes[i].attempt << (outcomes[i].death ? ", death" : "") << "\n";
  }
}

}  // namespace
}  // namespace nw::scenario
