// The road of one use, played with the keys and the mouse as a player would: out of bed to the
// nightstand, the drawer opened, the key taken into the tray, across the room to the locked
// bedroom door, the key used on it, and through the doorway into the hallway.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

// Mouse look turns 0.15 degrees a pixel; positive pitch looks down. The player gets control a
// little before 5 s, once the wake-up is over, and walks about 2.9 m a second.
constexpr const char* kRoad = R"(# to the nightstand, stopping a step short of it (a frame more or less of walking, at any rate,
# still leaves the drawer in the middle of the view)
5.0 hold W
5.36 release W
# look down at the drawer (46.5 degrees) and open it
6.0 mouse 0 -310
6.5 tap E
# look into the open drawer at the key and take it
7.5 mouse 0 -30
8.0 tap E
# look up, turn towards the hallway door and walk there
8.6 mouse 985 330
9.0 hold W
9.78 release W
# face the door, look at the leaf and use it
10.3 mouse -385 -150
10.8 tap E
# the door swings into the bedroom, past the player; look ahead and walk through
12.3 mouse 0 150
12.5 hold W
13.5 release W
)";

const nlohmann::json& Component(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["component"] == type) return c;
  static const nlohmann::json none;
  ADD_FAILURE() << "no " << type;
  return none;
}

nlohmann::json Play(const TempDir& dir, const std::string& seconds, RunResult& r, const std::string& dt = "0.02") {
  const std::string dump = dir.path() + "/state-" + seconds + "-" + dt + ".json";
  r = RunGame({"--headless", "--scene", "Level_1", "--seconds", seconds, "--dt", dt, "--data-dir",
               dir.path() + "/data-" + dt, "--input", dir.path() + "/road.txt", "--dump", dump});
  return ReadDump(dump);
}

TEST(RoadOfOneUse, TheKeyFromTheDrawerOpensTheLockedDoor) {
  TempDir dir;
  dir.Write("road.txt", kRoad);

  // Halfway: the drawer is open, the key lies in the tray and the door is still locked.
  RunResult half;
  const auto mid = Play(dir, "9", half);
  ASSERT_EQ(half.exitCode, 0) << half.err;
  const auto* drawer = FindPath(mid["objects"], "Drawers/Nightstand_Drawer");
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(Component(*drawer, "objDrawer")["_State"], true);
  const auto* inventory = FindPath(mid["objects"], "Player/Tray/Inventory");
  ASSERT_NE(inventory, nullptr);
  EXPECT_EQ(Component(*inventory, "Inventory")["_items"],
            nlohmann::json::array({"Player/Tray/Inventory/Key_Bedroom"}));
  const auto* lockedDoor = FindPath(mid["objects"], "Doors/Door_Bedroom_Hallway");
  ASSERT_NE(lockedDoor, nullptr);
  EXPECT_EQ(Component(*lockedDoor, "Interactable")["locked"], true);
  EXPECT_EQ(Component(*lockedDoor, "objDoor")["doorStatus"], 0);

  // The whole road.
  RunResult r;
  const auto end = Play(dir, "14.5", r);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Three presses of the action key, each one using what was in front: the drawer, the key, the
  // door (walk-in objects on the way use themselves and are not counted here).
  int uses = 0;
  for (int at = r.IndexOf("Interactions:Action"); at >= 0; at = r.IndexOf("Interactions:Action", at + 1)) {
    ++uses;
    EXPECT_EQ(r.out.at(static_cast<size_t>(at) + 1), "Interactable:Action");
  }
  EXPECT_EQ(uses, 3);
  EXPECT_FALSE(r.HasLine("No Object in focus"));

  const auto* door = FindPath(end["objects"], "Doors/Door_Bedroom_Hallway");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(Component(*door, "Interactable")["locked"], false);
  // Opened from the bedroom side, behind the way the door faces: a one-way door, it swung into
  // the bedroom, clear of the hallway, and the player got past it.
  EXPECT_EQ(Component(*door, "objDoor")["doorStatus"], 2);
  EXPECT_EQ(Component(*door, "objDoor")["moving"], false);
  const float yaw = (*door)["rotation"][1].get<float>();
  EXPECT_LT(std::fabs(std::remainder(yaw - 180.0f, 360.0f)), 0.5f) << yaw;
  EXPECT_FALSE(FindObject(end["objects"], "Key_Bedroom") != nullptr) << "the lock spent the key";
  EXPECT_TRUE(Component(*FindPath(end["objects"], "Player/Tray/Inventory"), "Inventory")["_items"].empty());

  // The player walked through the doorway, past the bedroom's east wall (x 2.6).
  const auto* player = FindPath(end["objects"], "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_GT((*player)["position"][0].get<float>(), 3.0f);
  EXPECT_GT(r.IndexOf("PlayerEnter"), 0);
}

// The same road at 100, 144, 60, 30 and 20 frames a second: the same three uses, the same objects
// changed, and the player where the 100 fps walk put him, within 0.2 m, halfway and at the end.
TEST(RoadOfOneUse, TheRoadIsTheSameAtEveryFrameRate) {
  TempDir dir;
  dir.Write("road.txt", kRoad);
  struct Walk {
    int uses;
    bool drawerOpen, doorLocked, keyLeft;
    int doorStatus;
    glm::vec3 mid, end;
  };
  const auto positionOf = [](const nlohmann::json& state) {
    const auto* player = FindPath(state["objects"], "Player");
    return player ? glm::vec3((*player)["position"][0].get<float>(), (*player)["position"][1].get<float>(),
                         (*player)["position"][2].get<float>())
                  : glm::vec3(1e9f);
  };
  std::vector<Walk> walks;
  const std::vector<std::string> rates = {"0.01", "0.00694444444444", "0.0166666666667", "0.0333333333333", "0.05"};
  for (const std::string& dt : rates) {
    SCOPED_TRACE("dt " + dt);
    RunResult half, r;
    const auto mid = Play(dir, "10", half, dt);
    const auto end = Play(dir, "14.5", r, dt);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int uses = 0;
    for (int at = r.IndexOf("Interactions:Action"); at >= 0; at = r.IndexOf("Interactions:Action", at + 1)) ++uses;
    const auto* drawer = FindPath(end["objects"], "Drawers/Nightstand_Drawer");
    const auto* door = FindPath(end["objects"], "Doors/Door_Bedroom_Hallway");
    ASSERT_TRUE(drawer && door);
    walks.push_back({uses, Component(*drawer, "objDrawer")["_State"].get<bool>(),
                     Component(*door, "Interactable")["locked"].get<bool>(),
                     FindObject(end["objects"], "Key_Bedroom") != nullptr,
                     Component(*door, "objDoor")["doorStatus"].get<int>(), positionOf(mid), positionOf(end)});
  }
  const Walk& first = walks.front();
  EXPECT_EQ(first.uses, 3);
  for (size_t i = 0; i < walks.size(); ++i) {
    SCOPED_TRACE("dt " + rates[i]);
    const Walk& w = walks[i];
    EXPECT_EQ(w.uses, first.uses);
    EXPECT_EQ(w.drawerOpen, first.drawerOpen);
    EXPECT_EQ(w.doorLocked, first.doorLocked);
    EXPECT_EQ(w.keyLeft, first.keyLeft);
    EXPECT_EQ(w.doorStatus, first.doorStatus);
    EXPECT_LT(glm::distance(w.mid, first.mid), 0.2f);
    EXPECT_LT(glm::distance(w.end, first.end), 0.2f);
    std::cout << "[ road ] dt " << rates[i] << ": " << w.uses << " uses, halfway " << glm::distance(w.mid, first.mid)
              << " m and at the end " << glm::distance(w.end, first.end) << " m from the 100 fps walk\n";
  }
}

}  // namespace
}  // namespace nw::scenario
