// The house started on its own: once the player is awake, a step towards the radio on the shelf
// ahead and the action key switch it on, and its action list puts the bedroom's lamp out.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

TEST(UseInteractable, TheActionKeyUsesTheRadioAheadAndItsListRuns) {
  TempDir data;
  const std::string script = data.Write("use.txt",
                                        "# awake after the wake-up; a short step, then use what is ahead\n"
                                        "8.0 hold W\n"
                                        "8.3 release W\n"
                                        "8.6 tap E\n");
  const std::string dump = data.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "10", "--dt", "0.02",
                               "--input", script, "--data-dir", data.path(), "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int stage = r.IndexOf("Go To Stage 1");
  ASSERT_GE(stage, 0);
  const int use = r.IndexOf("Interactions:Action", stage);
  ASSERT_GT(use, stage);
  EXPECT_GT(r.IndexOf("Interactable:Action", use), use);
  EXPECT_FALSE(r.HasLine("No Object in focus"));

  std::ifstream in(dump);
  const auto state = nlohmann::json::parse(in);
  const auto* lamp = FindObject(state["objects"], "CeilingLamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ((*lamp)["active"], false);
}

TEST(UseInteractable, WithoutTheActionKeyNothingIsUsed) {
  TempDir data;
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "9", "--dt", "0.02",
                               "--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.HasLine("Interactable:Action"));
}

}  // namespace
}  // namespace nw::scenario
