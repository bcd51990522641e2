// Walk-in objects react to the player's avatar, not to the action key: the bedroom's loose board
// under the rug creaks when the player steps on it.
#include <gtest/gtest.h>

#include "tests/scenarios/RunGame.h"

namespace nw::scenario {
namespace {

TEST(WalkIn, SteppingOntoTheRugUsesItAndStandingBesideItDoesNot) {
  struct Case {
    const char* script;
    bool used;
  } cases[] = {
      {"6.0 hold S\n6.0 hold A\n7.2 release A\n7.6 release S\n", true},  // back and left: on the rug
      {"6.0 hold W\n7.0 release W\n", false},                           // forward: away from it
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string script = dir.Write("walk.txt", c.script);
    const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "9", "--dt", "0.02",
                                 "--input", script, "--data-dir", dir.path() + "/data"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.HasLine("Interactable:Action"), c.used) << c.script;
  }
}

}  // namespace
}  // namespace nw::scenario
