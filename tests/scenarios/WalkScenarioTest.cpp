// The player walks through the house headless, from the bed-side start mark to the mark where he
// wakes after the first catch, once with the keyboard (developer mode) and once with the
// on-screen joystick (touch mode).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

namespace fs = std::filesystem;

struct Arrival {
  float x = 0, z = 0;
  bool driverOn = false;
};

// Runs the house for ten seconds with the script; where the player stands at the end and
// whether `driver` was the driver the mode set up.
Arrival Walk(const std::string& script, const std::string& driver, const std::vector<std::string>& extra = {}) {
  TempDir data;
  const std::string input = data.Write("walk.txt", script);
  const std::string dump = data.path() + "/state.json";
  std::vector<std::string> args = {"--headless", "--scene", "Level_1", "--seconds", "10", "--dt", "0.02",
                                   "--data-dir", data.path(), "--input", input, "--dump", dump};
  args.insert(args.end(), extra.begin(), extra.end());
  const RunResult r = RunGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dump);
  const auto state = nlohmann::json::parse(in, nullptr, false);
  Arrival a;
  const auto* player = state.is_discarded() ? nullptr : FindObject(state["objects"], "Player");
  EXPECT_NE(player, nullptr);
  if (!player) return a;
  a.x = (*player)["position"][0].get<float>();
  a.z = (*player)["position"][2].get<float>();
  if (const auto* d = FindComponent(*player, driver)) a.driverOn = (*d)["enabled"] == true;
  return a;
}

// The marks: "RespawnPosition/Start" at (0, 0), "AfterFirstCatch" at (1.2, -1.5). The player
// has control from about eight seconds in; the view looks along +z.
constexpr float kTargetX = 1.2f, kTargetZ = -1.5f;

TEST(WalkScenario, DeveloperModeWalksWithTheKeys) {
  // Back 1.5 m, then right 1.2 m, at 2.9 m/s.
  const Arrival a = Walk(
      "8.0 hold S\n8.52 release S\n"
      "8.52 hold D\n8.94 release D\n",
      "ControllerMovement");
  EXPECT_TRUE(a.driverOn);
  EXPECT_NEAR(a.x, kTargetX, 0.2f);
  EXPECT_NEAR(a.z, kTargetZ, 0.2f);
}

TEST(WalkScenario, TouchModeWalksWithTheJoystick) {
  // The same level with a settings object, which makes it a touch-screen game; the house's own
  // files are shared, only the scene gains the object.
  TempDir content;
  const fs::path real = NIGHTWAKE_CONTENT_DIR;
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), fs::path(content.path()) / entry.path().filename());
  std::ifstream level(real / "scenes" / "Level_1.json");
  std::stringstream text;
  text << level.rdbuf();
  std::string scene = text.str();
  const size_t at = scene.find("\"objects\": [");
  ASSERT_NE(at, std::string::npos);
  scene.insert(at + 12, R"( { "name": "Settings", "tag": "Settings", "components": [ { "component": "Settings" } ] },)");
  content.Write("scenes/Level_1.json", scene);
  // The stick's centre is at (160, 160) pixels; a finger 100 pixels off is full deflection.
  const Arrival a = Walk(
      "8.0 touch 1 down 160 160\n8.02 touch 1 move 160 60\n8.54 touch 1 up\n"
      "8.6 touch 2 down 160 160\n8.62 touch 2 move 260 160\n9.04 touch 2 up\n",
      "TouchMovement", {"--content-dir", content.path()});
  EXPECT_TRUE(a.driverOn);
  EXPECT_NEAR(a.x, kTargetX, 0.2f);
  EXPECT_NEAR(a.z, kTargetZ, 0.2f);
}

}  // namespace
}  // namespace nw::scenario
