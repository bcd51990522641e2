// The game's acceptance test: one player plays the whole game headless, by the input script
// tests/scenarios/data/playthrough.txt (a comment per step), from a new game in slot 1 through
// the house (Level_1) and the cellar and garage (Level_2) to the escape and the end-of-game menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

// Until the main menu's screens are built, a new game starts the way the menu starts one: the
// settings object (slot 1, no stage reached, touch play) and the hop to Level_1.
constexpr const char* kNewGame = R"({ "objects": [
  { "name": "Settings", "tag": "Settings",
    "components": [ { "component": "Settings", "difficulty": 0, "actStage": 0, "_SavegameSlot": 1 } ] },
  { "name": "NewGame", "components": [ { "component": "OnStartLoadLevel", "_LevelName": "Level_1" } ] } ] })";

struct PlayedGame {
  TempDir dir;
  RunResult result;
  nlohmann::json state;
  std::string data;
  // Plays the script from a new game for `seconds`.
  explicit PlayedGame(const std::string& seconds) {
    const std::string content = dir.path() + "/content";
    std::filesystem::copy(NIGHTWAKE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    dir.Write("content/scenes/NewGame.json", kNewGame);
    data = dir.path() + "/data";
    const std::string dump = dir.path() + "/state.json";
    result = RunGame({"--headless", "--scene", "NewGame", "--content-dir", content, "--seconds", seconds, "--dt",
                      "0.02", "--input", NIGHTWAKE_PLAYTHROUGH_SCRIPT, "--data-dir", data, "--dump", dump});
    state = ReadDump(dump);
  }
};

TEST(Playthrough, FromWakingUpToTheEscapeAndTheEndScreen) {
  // Up to the end screen, before its button is pressed.
  PlayedGame run("101");
  const RunResult& r = run.result;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.HasLine("DevMode"));

  // The story's stages, in the order the player reached them, with what happens between them.
  const char* story[] = {
      "Go To Stage 1",                              // waking up in the bedroom
      "Event called Trigger_Hallway Activated",     // the slam upstairs
      "Saved!",                                     // the fuse box: the lamps come on
      "Event called Scare_HuntBegins Activated",    // the music box
      "Go To Stage 2",                              // the hunt
      "Saved!",                                     // the latch lever
      "Go To Stage 4",
      "Go To Stage 104",                            // down through the cellar door
      "Go To Stage 105",                            // Level_2
      "Saved!",                                     // arrival in the cellar
      "Event called Scare_Cellar Activated",
      "Event called Trigger_Garage Activated",      // the garage
      "Saved!",
      "Go To Stage 3",                              // the bicycle: the escape
  };
  int at = -1;
  for (const char* line : story) {
    const int next = r.IndexOf(line, at + 1);
    ASSERT_GT(next, at) << "not reached, or not in this order: " << line;
    at = next;
  }
  EXPECT_EQ(r.IndexOf("Go To Stage 1", at), -1) << "never woken again: no catch, no death";

  // Both records of slot 1 were written.
  EXPECT_TRUE(std::filesystem::exists(run.data + "/Savegame_1/SaveGame.nws"));
  EXPECT_TRUE(std::filesystem::exists(run.data + "/Savegame_1/Player.nws"));

  // The game ended on the end-of-game menu (the player still sits on the bicycle outside), which
  // shows the time of the run (about 72 s here).
  EXPECT_EQ(run.state.value("scene", ""), "Level_2");
  const auto* menu = FindObject(run.state["objects"], "GameEndMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->value("active", false));
  const auto* time = FindObject((*menu)["children"], "Time");
  ASSERT_NE(time, nullptr);
  const auto* text = FindComponent(*time, "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ((*text)["text"].get<std::string>().rfind("time 01:1", 0), 0u) << (*text)["text"];
}

TEST(Playthrough, TheEndMenusButtonGoesBackToTheMainMenu) {
  PlayedGame run("104");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(run.state.value("scene", ""), "MainMenu");
}

}  // namespace
}  // namespace nw::scenario
