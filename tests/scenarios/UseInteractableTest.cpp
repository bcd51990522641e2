// The house started on its own: once the player is awake, facing the radio on its stand and the
// action key switch it on, and its action list puts the bedroom's lamp out. The scripts say what
// they expect; a run whose expectation fails exits 1 naming the line.
#include <gtest/gtest.h>

#include "tests/scenarios/RunGame.h"

namespace nw::scenario {
namespace {

RunResult Play(const TempDir& data, const std::string& script, const char* seconds = "10") {
  return RunGame({"--headless", "--scene", "Level_1", "--seconds", seconds, "--dt", "0.02", "--input",
                  data.Write("use.txt", script), "--data-dir", data.path()});
}

TEST(UseInteractable, TheActionKeyUsesTheRadioAheadAndItsListRuns) {
  TempDir data;
  // The goals wait for the player to wake up, and the script's clock with them; turned away
  // first, only the aim brings the radio back into view.
  const RunResult r = Play(data,
                           "0.0 look 30 200\n"
                           "0.0 aim Radio\n"
                           "0.1 tap E\n"
                           "0.3 expect log \"Interactable:Action\"\n"
                           "0.3 expect no-log \"No Object in focus\"\n"
                           "0.3 expect House/Bedroom/CeilingLamp active false\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const int use = r.IndexOf("Interactions:Action", r.IndexOf("Go To Stage 1"));
  EXPECT_GT(r.IndexOf("Interactable:Action", use), use);
}

TEST(UseInteractable, WithoutTheActionKeyNothingIsUsed) {
  TempDir data;
  const RunResult r = Play(data,
                           "0.0 aim Radio\n"
                           "2.0 expect no-log \"Interactable:Action\"\n"
                           "2.0 expect House/Bedroom/CeilingLamp active true\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Expecting the use anyway fails the run at that line.
  const RunResult wrong = Play(data, "0.0 aim Radio\n2.0 expect House/Bedroom/CeilingLamp active false\n");
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find("use.txt:2: expect House/Bedroom/CeilingLamp active false: found true"),
            std::string::npos)
      << wrong.err;
}

}  // namespace
}  // namespace nw::scenario
