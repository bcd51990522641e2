// Recordings of play: a run recorded headless or offscreen replays headless and offscreen to the
// same log and the same final state; a recording from another build or content, or a damaged one,
// is refused; a replay that takes another path is caught at its first differing frame or in its
// final state; a recording becomes an input script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/scenarios/RunGame.h"

namespace nw::scenario {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An environment variable set while it lives, then put back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { was_ ? setenv(name_, was_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// Runs that draw load the software GL driver, whose own leaks the sanitizers would report; the
// game's are checked by every headless run instead.
struct NoDriverLeakCheck : ScopedEnv {
  NoDriverLeakCheck() : ScopedEnv("ASAN_OPTIONS", Now() + ":detect_leaks=0") {}
  static std::string Now() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return asan ? asan : "";
  }
};

// Walks out of bed, looks about and uses what is ahead: input in most frames.
const char* kWalk = R"(0.0 hold W
1.0 hold LeftShift
1.5 mouse 40 -5
1.6 mouse -12 3
2.0 release W
2.0 release LeftShift
2.5 tap E
3.0 hold D
3.4 release D
)";

class Replay : public testing::Test {
 protected:
  void SetUp() override {
    walk = dir.Write("walk.txt", kWalk);
    recording = dir.path() + "/walk.nwrec";
    const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "8", "--seed", "5", "--input",
                                 walk, "--data-dir", dir.path() + "/data", "--dump", dir.path() + "/recorded.json",
                                 "--record", recording});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    recordedLog = r.out;
  }
  TempDir dir;
  std::string walk, recording;
  std::vector<std::string> recordedLog;
};

TEST_F(Replay, PlaysBackToTheSameLogAndFinalState) {
  const RunResult r = RunGame({"--headless", "--replay", recording, "--replay-check", "--dump",
                               dir.path() + "/replayed.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, recordedLog);
  EXPECT_EQ(Read(dir.path() + "/replayed.json"), Read(dir.path() + "/recorded.json"));
}

TEST_F(Replay, ACheckStopsAtTheFirstFrameThatDiffers) {
  // The recording says a line was written that the game will not write.
  std::string text = Read(recording);
  const size_t at = text.find("L\"Go To Stage 1\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 16, "L\"Go To Stage 9\"");
  std::ofstream(recording) << text;
  const RunResult r = RunGame({"--headless", "--replay", recording, "--replay-check"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("differs from " + recording + " at frame 1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Go To Stage 9"), std::string::npos) << r.err;
}

TEST_F(Replay, RefusesAnotherBuildOtherContentAndDamage) {
  const std::string text = Read(recording);
  auto variant = [&](const std::string& name, const std::string& from, const std::string& to) {
    std::string t = text;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return dir.Write(name, t);
  };
  // Other content: a folder whose Level_1 is another scene.
  TempDir content;
  content.Write("scenes/Level_1.json", "{ \"objects\": [] }");
  struct Case {
    std::string file;
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {variant("build.nwrec", "build nightwake", "build elsewhere"), {}, "recorded by \"elsewhere"},
      {variant("damaged.nwrec", "\n=", "\n= k+"), {}, "damaged change"},
      {variant("torn.nwrec", "frames\n", "fra"), {}, "unknown header line"},
      {recording, {"--content-dir", content.path()}, "recorded with other content"},
      {recording, {"--scene", "Level_2"}, "records the scene Level_1, not Level_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args{"--headless", "--replay", c.file};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(Replay, OffscreenRunsRecordAndReplayTheSameGame) {
  const NoDriverLeakCheck noLeakCheck;
  const std::string drawn = dir.path() + "/drawn.nwrec";
  const std::vector<std::string> picture{"--width", "64", "--height", "48", "--quality", "0"};
  auto offscreen = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "--offscreen");
    args.insert(args.end(), picture.begin(), picture.end());
    return RunGame(args);
  };
  // Recorded while drawing, replayed headless: the check passes and the game ends the same.
  RunResult r = offscreen({"--scene", "Level_1", "--at", "4", "--seed", "5", "--input", walk, "--data-dir",
                           dir.path() + "/data3", "--screenshot", dir.path() + "/a.png", "--dump",
                           dir.path() + "/drawn.json", "--record", drawn});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunGame({"--headless", "--replay", drawn, "--replay-check", "--dump", dir.path() + "/drawn-replayed.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Read(dir.path() + "/drawn-replayed.json"), Read(dir.path() + "/drawn.json"));
  // Replayed while drawing (at the recorded size), to the recording's end.
  r = offscreen({"--replay", drawn, "--screenshot", dir.path() + "/b.png", "--dump", dir.path() + "/shown.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Read(dir.path() + "/shown.json"), Read(dir.path() + "/drawn.json"));
}

// The real window (SDL's offscreen video driver, a GL context without a display), its real and
// uneven frame lengths, its screen and its sound device: played until the player closes it,
// recorded, replayed headless to the same log and final state, and watched in the window.
TEST_F(Replay, ASessionInTheWindowReplaysHeadlessToTheSameEnd) {
  const std::string played = dir.path() + "/window.nwrec";
  RunResult r, watched;
  {
    const NoDriverLeakCheck noLeakCheck;
    const ScopedEnv windowWithoutDisplay("SDL_VIDEODRIVER", "offscreen");
    r = RunGame({"--scene", "Level_1", "--width", "160", "--height", "120", "--quality", "0", "--data-dir",
                 dir.path() + "/data5", "--record", played},
                [&](const std::string&) {  // a second of play is in the file
                  const std::string text = Read(played);
                  const size_t frames = text.find("frames\n");
                  return frames != std::string::npos && text.size() > frames + 7;
                });
    watched = RunGame({"--replay", played, "--width", "160", "--height", "120"},
                      [](const std::string& err) { return err.find("nightwake: replaying") != std::string::npos; });
  }
  if (r.exitCode == 2 && r.err.find("cannot open the window") != std::string::npos)
    GTEST_SKIP() << "no window without a display here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("recording saved: " + played), std::string::npos) << "closing the window closed it";
  const std::string text = Read(played);
  EXPECT_NE(text.find(" s160,120,0"), std::string::npos) << "the window's size is recorded";
  EXPECT_NE(text.find("\nend "), std::string::npos) << "and its final state";
  const RunResult replayed = RunGame({"--headless", "--replay", played, "--replay-check"});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_TRUE(replayed.HasLine("Go To Stage 1"));
  EXPECT_EQ(watched.exitCode, 0) << watched.err;
}

TEST_F(Replay, ACheckCatchesAFinalStateThatDiffers) {
  // A few steps once the player has woken, looking aside on the way.
  const std::string steps = dir.Write("steps.txt", "7.2 hold W\n7.9 mouse 40 -5\n8.5 release W\n");
  const std::string file = dir.path() + "/steps.nwrec";
  ASSERT_EQ(RunGame({"--headless", "--scene", "Level_1", "--seconds", "9", "--input", steps, "--data-dir",
                     dir.path() + "/data4", "--record", file})
                .exitCode,
            0);
  // One mouse motion a pixel short: the log stays the same, the player ends up looking elsewhere.
  std::string text = Read(file);
  const size_t at = text.find(" d40,-5");
  ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
  text.replace(at, 7, " d39,-5");
  std::ofstream(file) << text;
  const RunResult r = RunGame({"--headless", "--replay", file, "--replay-check"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("differs from " + file + " in the final state"), std::string::npos) << r.err;
}

TEST_F(Replay, BecomesAnInputScriptThatPlaysTheSameGame) {
  const std::string script = dir.path() + "/from-recording.txt";
  ASSERT_EQ(RunGame({"--replay", recording, "--to-script", script}).exitCode, 0);
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "8", "--seed", "5", "--input", script,
                               "--data-dir", dir.path() + "/data2", "--dump", dir.path() + "/scripted.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, recordedLog);
  EXPECT_EQ(Read(dir.path() + "/scripted.json"), Read(dir.path() + "/recorded.json"));
}

}  // namespace
}  // namespace nw::scenario
