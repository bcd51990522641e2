// Recordings of play: a run recorded headless replays to the same log and the same final state;
// a recording from another build or content, or a damaged one, is refused; a replay that takes
// another path is caught at its first differing frame; a recording becomes an input script.
#include <gtest/gtest.h>

#include <fstream>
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
