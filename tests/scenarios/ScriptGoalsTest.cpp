// Input scripts that steer and assert in the real house: look and aim turn the player's view in
// keyboard and touch play, walkto walks the navigation mesh, and a goal that cannot be reached
// fails the run naming its line. A scripted walk is recorded as the input the game read, so it
// replays; --log-context names the object that wrote each line.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

RunResult Play(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"--headless", "--scene", "Level_1", "--seconds", "12", "--dt", "0.02",
                                "--input",    dir.Write("walk.txt", script), "--data-dir", dir.path() + "/data",
                                "--dump",     dir.path() + "/state.json"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(args);
}

float Rotation(const nlohmann::json& state, const std::string& object, int axis) {
  const auto* o = FindObject(state["objects"], object);
  EXPECT_NE(o, nullptr) << object;
  return o ? (*o)["rotation"][axis].get<float>() : -1000;
}

// The mouse turns the head (yaw) and the camera (pitch); in headset play the headset's pose turns
// the camera alone.
TEST(ScriptGoals, LookTurnsTheViewInEveryMode) {
  const struct {
    const char* mode;
    const char* yawTurns;
  } cases[] = {{"developer", "Head"}, {"keyboard", "Head"}, {"touch", "Head"},
               {"gaze", "Main Camera"}, {"gaze-touch", "Main Camera"}, {"gamepad", "Main Camera"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TempDir dir;
    // Looking 20 degrees up to the south-east, once the player is awake.
    const RunResult r = Play(dir, "0 look -20 135\n", {"--mode", c.mode});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = ReadDump(dir.path() + "/state.json");
    EXPECT_NEAR(Rotation(state, c.yawTurns, 1), 135, 0.15);
    EXPECT_NEAR(Rotation(state, "Main Camera", 0), 340, 0.15);  // up is negative pitch
  }
}

TEST(ScriptGoals, WalkToCrossesTheRoomAndAnUnreachablePointFailsTheRun) {
  // Round the foot of the bed to the bedroom door, then look at the door and check the spot; in
  // touch play the walk key holds the on-screen stick.
  for (const char* mode : {"developer", "touch"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const RunResult r = Play(dir,
                             "0 walkto 1.9 -0.6\n"
                             "0 aim Doors/Door_Bedroom_Hallway\n"
                             "0.5 expect Player position [1.9,0.98,-0.6] within 0.3\n",
                             {"--mode", mode});
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  // Headset play walks by looking: the script's steering is not for it.
  TempDir headset;
  const RunResult gaze = Play(headset, "0 walkto 1.9 -0.6\n", {"--mode", "gaze"});
  EXPECT_EQ(gaze.exitCode, 1);
  EXPECT_NE(gaze.err.find("walk.txt:1: walkto 1.9 -0.6: walkto steers with the mouse"), std::string::npos)
      << gaze.err;

  // The bedroom door is locked: the hallway beyond it is on the mesh but out of reach.
  TempDir locked;
  const RunResult out = Play(locked, "# into the hallway\n0 walkto 3.5 -3 4\n0 tap E\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.err.find("walk.txt:2: walkto 3.5 -3 4: not there within 4 s"), std::string::npos) << out.err;
}

TEST(ScriptGoals, AScriptedWalkIsRecordedAsInputAndReplays) {
  TempDir dir;
  const std::string recording = dir.path() + "/walk.nwrec";
  const RunResult r = Play(dir, "0 look 0 90\n0 walkto 1.2 0.3\n", {"--record", recording});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const RunResult replayed = RunGame({"--headless", "--replay", recording, "--replay-check"});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(replayed.out, r.out);
}

TEST(LogContextOption, EachLineNamesTheObjectThatWroteItAndKeepsItsText) {
  TempDir dir;
  auto run = [&dir](bool context) {
    std::vector<std::string> args{"--headless", "--scene", "Level_2", "--seconds", "3", "--mode", "touch",
                                  "--data-dir", dir.path()};
    if (context) args.push_back("--log-context");
    return RunGame(args);
  };
  const RunResult plain = run(false), named = run(true);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(named.exitCode, 0) << named.err;
  ASSERT_EQ(named.out.size(), plain.out.size());
  // The arrival's save point is a call list on Story/Arrival calling Management.Save.
  EXPECT_TRUE(plain.HasLine("Saved!"));
  EXPECT_TRUE(named.HasLine("[Management] Saved!"));
  EXPECT_TRUE(named.HasLine("[Management] Go To Stage 105"));
  // Every line is the plain one, with the writer's path before it when a component wrote it.
  int prefixed = 0;
  for (size_t i = 0; i < plain.out.size(); ++i) {
    const std::string& line = named.out[i];
    if (line == plain.out[i]) continue;
    ++prefixed;
    const size_t close = line.find("] ");
    ASSERT_TRUE(line.rfind('[', 0) == 0 && close != std::string::npos) << line;
    EXPECT_EQ(line.substr(close + 2), plain.out[i]);
  }
  EXPECT_GT(prefixed, 2);
  // The engine's own lines, written while no component runs, stay bare.
  EXPECT_TRUE(std::any_of(named.out.begin(), named.out.end(),
                          [](const std::string& l) { return l.rfind("Navigation mesh built: ", 0) == 0; }));
}

}  // namespace
}  // namespace nw::scenario
