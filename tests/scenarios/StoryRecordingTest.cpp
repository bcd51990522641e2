// The story, played through once by the playthrough's input script and kept as a recording
// (recordings/story.nwrec): replayed by every build, it shows any change to the way the game
// plays as a replay that no longer matches, at the first frame whose log differs or in the final
// state. When the game is meant to play differently, record it again:
//   cmake --build --preset default --target rerecord_story
// (which runs this test with NIGHTWAKE_RERECORD=1: it records the story anew, then checks it).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/scenarios/RunGame.h"

namespace nw::scenario {
namespace {

constexpr const char* kRerecord =
    "\nIf the game is meant to play this way now, record the story again:\n"
    "  cmake --build --preset default --target rerecord_story\n";

TEST(StoryRecording, ReplaysFrameForFrameAsRecorded) {
  TempDir dir;
  const std::string content = NewGameContent(dir);
  if (const char* again = std::getenv("NIGHTWAKE_RERECORD"); again && *again) {
    // From a new game to the end screen and back to the main menu.
    const RunResult made = RunGame({"--headless", "--scene", "NewGame", "--content-dir", content, "--seconds", "104",
                                    "--dt", "0.02", "--input", NIGHTWAKE_PLAYTHROUGH_SCRIPT, "--data-dir",
                                    dir.path() + "/data", "--record", NIGHTWAKE_STORY_RECORDING});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_TRUE(made.HasLine("Go To Stage 3")) << "the playthrough no longer reaches the escape: mend its script";
  }
  const RunResult r = RunGame({"--headless", "--replay", NIGHTWAKE_STORY_RECORDING, "--content-dir", content,
                               "--replay-check"});
  EXPECT_EQ(r.exitCode, 0) << r.err << kRerecord;
  EXPECT_TRUE(r.HasLine("Go To Stage 3")) << "the recording holds the story up to the escape";
}

}  // namespace
}  // namespace nw::scenario
