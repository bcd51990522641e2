// A level started from the command line as the main menu would start it: --mode, --stage,
// --difficulty and --slot make the run's settings, so a save point, a late stage or a control
// mode is tried directly; developer mode says when a save point saves nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

namespace fs = std::filesystem;

// Level_2 saves on arrival, 1.5 s into its first stage.
TEST(LaunchOptions, ASavePointSavesIntoTheChosenSlotOnlyOutsideDeveloperMode) {
  TempDir data;
  const RunResult touch = RunGame({"--headless", "--scene", "Level_2", "--seconds", "4", "--mode", "touch",
                                   "--slot", "2", "--data-dir", data.path()});
  ASSERT_EQ(touch.exitCode, 0) << touch.err;
  EXPECT_TRUE(touch.HasLine("Saved!"));
  EXPECT_TRUE(fs::is_regular_file(data.path() + "/Savegame_2/SaveGame.nws"));
  EXPECT_TRUE(fs::is_regular_file(data.path() + "/Savegame_2/Player.nws"));
  EXPECT_FALSE(fs::exists(data.path() + "/Savegame_1"));

  TempDir devData;
  const RunResult dev = RunGame({"--headless", "--scene", "Level_2", "--seconds", "4", "--data-dir", devData.path()});
  ASSERT_EQ(dev.exitCode, 0) << dev.err;
  EXPECT_FALSE(dev.HasLine("Saved!"));
  EXPECT_TRUE(dev.HasLine("Save skipped: developer mode keeps no saves (start the level with --mode to save)"));
  EXPECT_FALSE(fs::exists(devData.path() + "/Savegame_1"));
}

// Each mode reaches the player's set-up the menu's button does (Interactions.InputMode), with a
// settings object in every mode but developer's.
TEST(LaunchOptions, EachModeStartsTheLevelInItsInputMode) {
  const struct {
    const char* mode;
    int inputMode;
    bool devMode;
  } cases[] = {{"developer", 0, true}, {"keyboard", 0, false}, {"touch", 1, false},
               {"gaze", 2, false},     {"gaze-touch", 3, false}, {"gamepad", 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TempDir data;
    const std::string dump = data.path() + "/state.json";
    const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--frames", "3", "--mode", c.mode,
                                 "--data-dir", data.path(), "--dump", dump});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.HasLine("DevMode"), c.devMode);
    const auto state = ReadDump(dump);
    const auto* interactions = FindObject(state["objects"], "Interactions");
    ASSERT_NE(interactions, nullptr);
    EXPECT_EQ((*FindComponent(*interactions, "Interactions"))["InputMode"], c.inputMode);
    const auto* settings = FindPath(state["objects"], "Settings");
    EXPECT_EQ(settings && FindComponent(*settings, "Settings"), !c.devMode);
  }
}

// A late stage starts directly, in developer mode as with settings; the difficulty counts for the
// run and the saved settings keep theirs.
TEST(LaunchOptions, StageAndDifficultyHoldForTheRunOnly) {
  TempDir data;
  const std::string dump = data.path() + "/state.json";
  for (const char* mode : {"developer", "touch"}) {
    SCOPED_TRACE(mode);
    const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--frames", "3", "--mode", mode, "--stage", "4",
                                 "--data-dir", data.path(), "--dump", dump});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.HasLine("Go To Stage 4"));
    EXPECT_FALSE(r.HasLine("Go To Stage 1"));
    EXPECT_EQ((*FindComponent(*FindObject(ReadDump(dump)["objects"], "Management"), "Management"))["Stage"], 4);
  }

  auto difficultyOfRun = [&](std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--scene", "Level_1", "--frames", "3", "--mode", "touch",
                                  "--data-dir", data.path(), "--dump", dump};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return (*FindComponent(*FindObject(ReadDump(dump)["objects"], "Management"), "Stages"))["_Difficulty"];
  };
  EXPECT_EQ(difficultyOfRun({"--difficulty", "HORROR"}), 4);
  EXPECT_EQ(difficultyOfRun({"--difficulty", "1"}), 1);
  EXPECT_EQ(difficultyOfRun({}), 2) << "the saved difficulty is still the default one";
}

TEST(LaunchOptions, BadValuesAreRefusedNamingTheOptionAndWhatItTakes) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--mode", "vr"}, "--mode: 'vr' is not one of developer, keyboard, touch, gaze, gaze-touch, gamepad"},
      {{"--stage", "0"}, "--stage: '0' is not one of 1..105"},
      {{"--stage", "2.5"}, "--stage: '2.5' is not one of 1..105"},
      {{"--difficulty", "7"}, "--difficulty: '7' is not one of 0..4 or GHOST, EASY, MEDIUM, HARD, HORROR"},
      {{"--slot", "4"}, "--slot: '4' is not one of 1..3"},
      {{"--mode", "developer", "--slot", "2"}, "--slot has no use with --mode developer"},
      {{"--mode", "developer", "--difficulty", "3"}, "--difficulty has no use with --mode developer"},
      {{"--mode", "touch", "--scene", "MainMenu"}, "this scene has no \"Management\""},
      {{"--stage", "3", "--record", "/nonexistent/run.nwrec"}, "cannot be recorded or replayed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir data;
    std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", data.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::find(args.begin(), args.end(), "--scene") == args.end()) args.insert(args.end(), {"--scene", "Level_1"});
    const RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace nw::scenario
