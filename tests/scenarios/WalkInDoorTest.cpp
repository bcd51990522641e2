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

// A copy of the content with the player starting at `position` ("x, y, z") instead of in bed.
std::string PlayerStartsAt(const TempDir& dir, const std::string& position) {
  const std::string content = dir.path() + "/content";
  std::filesystem::copy(NIGHTWAKE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::string scene = content + "/scenes/Level_1.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  std::string s = text.str();
  const std::string from = R"({ "prefab": "Player", "position": [0, 0.9, 0])";
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << "the player's start is not where this test expects it";
  if (at != std::string::npos) s.replace(at, from.size(), R"({ "prefab": "Player", "position": [)" + position + "]");
  std::ofstream(scene) << s;
  return content;
}

// In the hallway at `x`, north of the kitchen door.
std::string HallwayStart(const TempDir& dir, const std::string& x = "3.5") {
  return PlayerStartsAt(dir, x + ", 0.9, -3.0");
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

// Walking down the hallway close to its west wall, the player stops right beside the kitchen
// door: the leaf swings away into the kitchen and finishes its swing, the player being nowhere in
// its way (it used to stall a tenth of the way open until the player backed off).
TEST(WalkInDoor, ThePlayerStoppingBesideTheKitchenDoorDoesNotStallIt) {
  TempDir dir;
  const std::string content = HallwayStart(dir, "3.0");
  const std::string script = dir.Write("walk.txt", "6.0 hold S\n6.8 release S\n");
  const std::string dump = dir.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "8", "--dt", "0.02",
                               "--content-dir", content, "--input", script, "--data-dir",
                               dir.path() + "/data", "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto state = ReadDump(dump);
  EXPECT_NEAR(DoorYaw(state, "Door_Hallway_Kitchen"), 180, 0.5);
  const auto* door = FindPath(state["objects"], "Doors/Door_Hallway_Kitchen");
  ASSERT_NE(door, nullptr);
  const auto* d = FindComponent(*door, "objDoor");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ((*d)["PlayerCollision"], true);  // the player stands in its volume all along
  EXPECT_EQ((*d)["moving"], false);
}

// Walking out of the kitchen the door swings away into the hallway ahead of the player, who
// follows the leaf through and on; behind the player it closes again.
TEST(WalkInDoor, LeavingTheKitchenTheDoorOpensAheadAndClosesBehind) {
  TempDir dir;
  const std::string content = PlayerStartsAt(dir, "1.0, 0.9, -5.0");  // in the kitchen, by the door
  const std::string script = dir.Write("walk.txt", "6.0 hold D\n7.5 release D\n");
  for (const char* seconds : {"7", "9"}) {
    const std::string dump = dir.path() + "/state.json";
    const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", seconds, "--dt", "0.02",
                                 "--content-dir", content, "--input", script, "--data-dir",
                                 dir.path() + "/data", "--dump", dump});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = ReadDump(dump);
    const auto* player = FindObject(state["objects"], "Player");
    ASSERT_NE(player, nullptr);
    if (std::string(seconds) == "7") {
      EXPECT_NEAR(DoorYaw(state, "Door_Hallway_Kitchen"), 0, 1) << "open into the hallway";
      EXPECT_GT((*player)["position"][0].get<float>(), 3.0f) << "through the doorway";
    } else {
      EXPECT_NEAR(DoorYaw(state, "Door_Hallway_Kitchen"), 90, 0.5) << "shut behind the player";
    }
  }
}

}  // namespace
}  // namespace nw::scenario
