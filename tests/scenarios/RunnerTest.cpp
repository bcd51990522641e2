// The headless runner's promises: it runs a scene for the asked time, prints the log, writes the
// dump, and refuses bad options, scenes and input scripts with a message and a non-zero exit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/scenarios/RunGame.h"

namespace nw::scenario {
namespace {

const char* kEmptyScene = R"({ "objects": [ { "name": "Lamp", "position": [1, 2, 3] } ] })";

// Gives the length in frames, so the dump must show exactly 30 of them, and checks that the one
// object of the scene comes through with its name and place unchanged.
TEST(Runner, RunsASceneForTheAskedFramesAndDumpsState) {
  TempDir content;
  content.Write("scenes/Empty.json", kEmptyScene);
  const std::string dump = content.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Empty", "--content-dir", content.path(),
                               "--frames", "30", "--dt", "0.02", "--data-dir", content.path() + "/data",
                               "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dump);
  const auto state = nlohmann::json::parse(in);
  EXPECT_EQ(state["scene"], "Empty");
  EXPECT_EQ(state["frames"], 30);
  // 30 frames of 0.02 s make 0.6 s; the tolerance leaves room for rounding in the sum.
  EXPECT_NEAR(state["time"].get<double>(), 0.6, 1e-9);
  ASSERT_EQ(state["objects"].size(), 1u);
  EXPECT_EQ(state["objects"][0]["name"], "Lamp");
  // The scene has whole numbers and this array has fractions, but the JSON library compares
  // numbers by value, so 1 equals 1.0.
  EXPECT_EQ(state["objects"][0]["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
}

// One second divided by 0.0166667 is about 59.9999 frames, so cutting off the fraction would run
// 59; the dump must show 60.
TEST(Runner, SecondsBecomeWholeFrames) {
  TempDir content;
  content.Write("scenes/Empty.json", kEmptyScene);
  const std::string dump = content.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Empty", "--content-dir", content.path(),
                               "--seconds", "1", "--dt", "0.0166667", "--dump", dump,
                               "--data-dir", content.path() + "/data"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dump);
  EXPECT_EQ(nlohmann::json::parse(in)["frames"], 60);
}

// Each case must fail with its own message, since a non-zero exit alone would not tell which
// refusal happened. "Empty" is not written to this content folder, so the cases naming it can pass
// only if the option is what gets reported.
TEST(Runner, RefusesWhatItCannotRun) {
  TempDir content;
  content.Write("scenes/Broken.json", R"({ "objects": [ { "name": "Door", "colour": 1 } ] })");
  // The misspelt command stands on the second line, which is why the expected message says
  // walk.txt:2.
  content.Write("walk.txt", "0.0 hold W\n1.0 hodl W\n");
  struct Case {
    std::vector<std::string> args;
    std::string messagePart;
  } cases[] = {
      {{"--headless", "--scene", "Nowhere"}, "no such scene"},
      {{"--headless", "--scene", "Broken"}, "Broken.json: Door: unknown key 'colour'"},
      {{"--headless", "--scene", "Broken", "--dt", "0"}, "--dt"},
      {{"--headless", "--scene", "Broken", "--frames", "10", "--seconds", "1"}, "excludes"},
      {{"--headless", "--scene", "Broken", "--input", content.path() + "/walk.txt"},
       "walk.txt:2: unknown command 'hodl'"},
      {{"--headless"}, "--scene"},
      {{"--headless", "--scene", "../etc/passwd"}, "not a valid scene name"},
      // Options a way of running has no use for are refused, not ignored.
      {{"--headless", "--scene", "Empty", "--quality", "2"}, "--quality has no use in a headless run"},
      {{"--headless", "--scene", "Empty", "--width", "640"}, "--width has no use in a headless run"},
      {{"--headless", "--scene", "Empty", "--watch"}, "--watch has no use in a headless run"},
      {{"--offscreen", "--scene", "Empty", "--screenshot", "x.png", "--seconds", "2"},
       "--seconds has no use in an offscreen run"},
      {{"--scene", "Empty", "--dump", "x.json"}, "--dump has no use in a windowed run"},
      {{"--scene", "Empty", "--input", content.path() + "/walk.txt"}, "--input has no use in a windowed run"},
  };
  for (auto& c : cases) {
    std::vector<std::string> args = c.args;
    // Every case gets the test's own content and data folders, so none of them reads the game's
    // real scenes.
    args.insert(args.end(), {"--content-dir", content.path(), "--data-dir", content.path() + "/data"});
    const RunResult r = RunGame(args);
    SCOPED_TRACE(c.messagePart);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
  }
}

// Asked for a window where there is no display, the game says so in one line and how to run
// without one, instead of running on unseen.
TEST(Runner, WithoutADisplayAWindowedRunSaysSoAndStops) {
  // Remembers a variable and whether it was set at all, so that one that was unset is not put back
  // as an empty string.
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
  for (Saved& v : saved) {
    // The value is copied into a string before unsetenv, after which the pointer from getenv may
    // no longer be good.
    if (const char* now = std::getenv(v.name)) v = {v.name, now, true};
    unsetenv(v.name);
  }
  TempDir dir;
  const RunResult r = RunGame({"--scene", "Level_1", "--data-dir", dir.path()});
  // Put back straight after the run, because the variables belong to the whole test process and
  // later tests start the game with them.
  for (const Saved& v : saved)
    if (v.set) setenv(v.name, v.value.c_str(), 1);
  EXPECT_EQ(r.exitCode, 2);
  // One newline means one line of message, so the three texts looked for below must all stand in
  // it.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--offscreen"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// A scripted focus loss holds the game as the window's does: game time stands still until the
// focus returns (tests/flow/PauseTest follows the rest of what the pause does).
TEST(Runner, AScriptedFocusLossHoldsTheGame) {
  TempDir dir;
  const std::string script = dir.Write("away.txt", "0.5 focus false\n1.5 focus true\n");
  const std::string dump = dir.path() + "/state.json";
  // A step of 0.015625 s is 1/64 s, which binary floating point holds exactly: 2 s are 128 frames,
  // and the focus is away for the 64 between 0.5 s and 1.5 s. The tolerance of 0.02 below allows
  // one frame more or less at the edges.
  const RunResult r = RunGame({"--headless", "--scene", "MainMenu", "--seconds", "2", "--dt", "0.015625",
                               "--input", script, "--data-dir", dir.path() + "/data", "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dump);
  EXPECT_NEAR(nlohmann::json::parse(in)["time"].get<double>(), 1.0, 0.02);  // 2 s, 1 s of it away
}

// The same scene, seed and input give the same log, byte for byte: no wall-clock time in it.
TEST(Runner, TwoRunsOfTheSameSceneAndSeedLogTheSame) {
  TempDir dir;
  std::vector<std::vector<std::string>> logs;
  for (int run = 0; run < 2; ++run) {
    // Both runs share one data folder, so whatever the first leaves there must not change the log
    // of the second.
    const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "3", "--dt", "0.02", "--seed", "7",
                                 "--data-dir", dir.path() + "/data"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    logs.push_back(r.out);
  }
  EXPECT_EQ(logs[0], logs[1]);
  // Two empty logs would also be equal; finding a line that starts with this text shows that the
  // level really got going.
  bool built = false;
  for (const std::string& line : logs[0]) built |= line.rfind("Navigation mesh built: ", 0) == 0;
  EXPECT_TRUE(built);
}

// Covers numbers that parse but cannot be used (nan, inf, out of range) and named pipes where
// files are expected. RunGame is called without `closeWhen` and so has no time limit: a game that
// hung on one of these would hang the test too.
TEST(Runner, RefusesTimesThatWouldRunNothingOrNeverEndAndFilesThatWouldHang) {
  TempDir content;
  content.Write("scenes/Empty.json", kEmptyScene);
  content.Write("scenes/Prefabbed.json", R"({ "objects": [ { "prefab": "Pipe" } ] })");
  // 1e999 is beyond the range of a double. The expected message names a column, so changing the
  // spacing of this text changes that number.
  content.Write("scenes/Huge.json", R"({ "objects": [ { "name": "Far", "position": [1e999, 0, 0] } ] })");
  content.Write("mouse.txt", "0.0 mouse nan nan\n");
  content.Write("extra.txt", "0.5 tap E extra\n");
  // mkfifo does not create parent folders; "scenes" already exists because Write made it.
  std::filesystem::create_directories(content.path() + "/prefabs");
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here. The three pipes stand in for a scene, a prefab reached through the scene Prefabbed, and
  // an input script, so each of these ways of loading is tried.
  ASSERT_EQ(::mkfifo((content.path() + "/scenes/Fifo.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((content.path() + "/prefabs/Pipe.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((content.path() + "/walk.txt").c_str(), 0600), 0);
  const std::string dir = content.path();
  struct Case {
    std::vector<std::string> args;
    std::string messagePart;
  } cases[] = {
      {{"--dt", "nan"}, "--dt: expected a number from 1e-05 to 1, found nan"},
      {{"--dt", "inf"}, "--dt: expected a number from 1e-05 to 1, found inf"},
      {{"--seconds", "nan"}, "--seconds: expected a number from 1e-09 to 1e+06, found nan"},
      {{"--seconds", "1e30"}, "--seconds: expected a number from 1e-09 to 1e+06, found 1e30"},
      {{"--frames", "18446744073709551616"}, "--frames: expected a number from 1 to 1e+09"},
      {{"--data-dir", ""}, "--data-dir: must not be empty"},
      {{"--scene", "Fifo"}, "Fifo.json: " + dir + "/scenes/Fifo.json is a named pipe, not a file"},
      {{"--scene", "Prefabbed"}, "Pipe.json: " + dir + "/prefabs/Pipe.json is a named pipe, not a file"},
      {{"--scene", "Huge"}, "Huge.json: line 1, column 52: a number too large to read"},
      {{"--input", dir + "/walk.txt"}, dir + "/walk.txt: is a named pipe, not a file"},
      {{"--input", dir + "/mouse.txt"}, "mouse.txt:1: 'nan' is not a finite number"},
      {{"--input", dir + "/extra.txt"}, "extra.txt:1: extra argument 'extra' after tap (expected: <seconds> tap KEY)"},
  };
  for (auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--content-dir", dir};
    // Fills in a working scene and data folder unless the case is about that very option, so that
    // the tested argument is the only thing wrong. Only the first argument is looked at, so a case
    // must begin with the option it tests.
    if (c.args[0] != "--scene") args.insert(args.end(), {"--scene", "Empty"});
    if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", dir + "/data"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.messagePart);
    const RunResult r = RunGame(args);
    // Exactly 2, not just non-zero: a crash would show up as 128 or more.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty() || r.exitCode == 2);
  }
}

}  // namespace
}  // namespace nw::scenario
