// The kitchen door opens by itself as the player walks past it along the hallway, and the locked
// bedroom door does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

// A copy of the content with the player starting in the hallway, north of the kitchen door.
std::string HallwayStart(const TempDir& dir) {
  const std::string content = dir.path() + "/content";
  std::filesystem::copy(NIGHTWAKE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::string scene = content + "/scenes/Level_1.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  std::string s = text.str();
  const std::string from = R"({ "prefab": "Player", "position": [0, 0.9, 0])";
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << "the player's start is not where this test expects it";
  if (at != std::string::npos) s.replace(at, from.size(), R"({ "prefab": "Player", "position": [3.5, 0.9, -3.0])");
  std::ofstream(scene) << s;
  return content;
}

float DoorYaw(const nlohmann::json& state, const std::string& door) {
  const auto* d = FindPath(state["objects"], "Doors/" + door);
  EXPECT_NE(d, nullptr) << door;
  return d ? (*d)["rotation"][1].get<float>() : -1;
}

TEST(WalkInDoor, TheKitchenDoorSwingsOpenForThePlayerWalkingPast) {
  TempDir dir;
  const std::string content = HallwayStart(dir);
  const std::string script = dir.Write("walk.txt", "6.0 hold S\n7.0 release S\n");
  const std::string dump = dir.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "10", "--dt", "0.02",
                               "--content-dir", content, "--input", script, "--data-dir",
                               dir.path() + "/data", "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.HasLine("Interactable:Action"));
  const auto state = ReadDump(dump);
  // Both doors stand at yaw 90 when shut; the kitchen door swung a quarter turn, the locked one
  // stayed.
  EXPECT_NEAR(DoorYaw(state, "Door_Hallway_Kitchen"), 180, 1);
  EXPECT_NEAR(DoorYaw(state, "Door_Bedroom_Hallway"), 90, 0.5);
}

}  // namespace
}  // namespace nw::scenario
