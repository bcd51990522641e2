// The bottle by the nightstand, played with the keys and the mouse: taken into the hand, then let
// go by pressing the action key while looking at nothing to use.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

// Mouse look turns 0.15 degrees a pixel; positive pitch looks down. Out of bed, a step to the
// right of the shelf and up to the bottle on the floor, then down at it (64 degrees) to take it.
constexpr const char* kTakeBottle = R"(5.0 hold W
5.3 release W
5.5 hold D
5.7 release D
5.9 hold W
6.0 release W
6.4 mouse 56 -430
6.9 tap E
)";

struct Played {
  RunResult run;
  nlohmann::json state;
};

Played Play(const TempDir& dir, const std::string& script, const std::string& seconds) {
  const std::string input = dir.Write("script-" + seconds + ".txt", script);
  const std::string dump = dir.path() + "/state-" + seconds + ".json";
  Played p;
  p.run = RunGame({"--headless", "--scene", "Level_1", "--seconds", seconds, "--dt", "0.02", "--data-dir",
                   dir.path(), "--input", input, "--dump", dump});
  p.state = ReadDump(dump);
  return p;
}

const nlohmann::json& Field(const nlohmann::json* object, const std::string& type, const std::string& field) {
  static const nlohmann::json none;
  const nlohmann::json* c = object ? FindComponent(*object, type) : nullptr;
  if (!c) ADD_FAILURE() << "no " << type;
  return c ? (*c)[field] : none;
}

TEST(HandItem, ActionWithNothingInFocusDropsTheBottleWithItsThrow) {
  TempDir dir;
  // Taken: the bottle sits in the hand's slot.
  const Played held = Play(dir, kTakeBottle, "8");
  ASSERT_EQ(held.run.exitCode, 0) << held.run.err;
  const auto* inHand = FindPath(held.state["objects"], "Player/Body/Shoulder/Hand/Rig/Slot/Bottle");
  ASSERT_NE(inHand, nullptr) << "the bottle was not taken";
  EXPECT_EQ(Field(inHand, "objItemHands", "_inHand"), true);

  // Turned a quarter to the left, looking at the floor where nothing can be used: the action key
  // lets the bottle go, and it is thrown down along the view and comes to rest on the floor.
  const std::string drop = std::string(kTakeBottle) + "7.8 mouse -600 0\n8.3 tap E\n";
  const Played dropped = Play(dir, drop, "10.5");
  ASSERT_EQ(dropped.run.exitCode, 0) << dropped.run.err;
  const int press = dropped.run.IndexOf("No Object in focus");
  ASSERT_GE(press, 0);
  EXPECT_GT(press, dropped.run.IndexOf("Interactable:Action")) << "the press came after the pick-up";
  EXPECT_EQ(FindPath(dropped.state["objects"], "Player/Body/Shoulder/Hand/Rig/Slot/Bottle"), nullptr);
  const auto* bottle = FindPath(dropped.state["objects"], "Items/Bottle");
  ASSERT_NE(bottle, nullptr) << "back among the items it came from";
  EXPECT_EQ(Field(bottle, "objItemHands", "_inHand"), false);
  EXPECT_EQ(Field(bottle, "Rigidbody", "isKinematic"), false);
  const auto& p = (*bottle)["position"];
  EXPECT_LT(p[1].get<double>(), 0.2) << "it lies on the floor";
  EXPECT_GT(p[1].get<double>(), -0.05) << "not through it";
  const auto* player = FindPath(dropped.state["objects"], "Player");
  ASSERT_NE(player, nullptr);
  const double away = std::hypot(p[0].get<double>() - (*player)["position"][0].get<double>(),
                                 p[2].get<double>() - (*player)["position"][2].get<double>());
  EXPECT_GT(away, 0.3) << "thrown away from the player, not dropped at the feet";
  const auto* hand = FindPath(dropped.state["objects"], "Player/Body/Shoulder/Hand");
  EXPECT_TRUE(Field(hand, "Hand", "_itemInHand").is_null());
}

TEST(HandItem, TakingAnotherItemSwapsItForTheOneInTheHand) {
  TempDir dir;
  // With the bottle in hand: turned round towards the box by the wall, a few steps, down at it.
  const std::string swap = std::string(kTakeBottle) +
                           "7.8 mouse -988 430\n8.2 hold W\n9.1 release W\n9.6 mouse -167 -424\n10.1 tap E\n";
  const Played p = Play(dir, swap, "12");
  ASSERT_EQ(p.run.exitCode, 0) << p.run.err;
  const int first = p.run.IndexOf("Interactions:Action");
  EXPECT_GT(p.run.IndexOf("Interactions:Action", first + 1), first) << "the bottle, then the box";
  const auto* box = FindPath(p.state["objects"], "Player/Body/Shoulder/Hand/Rig/Slot/Box");
  ASSERT_NE(box, nullptr) << "the box is in the hand";
  EXPECT_EQ(Field(box, "objItemHands", "_inHand"), true);
  const auto* bottle = FindPath(p.state["objects"], "Items/Bottle");
  ASSERT_NE(bottle, nullptr) << "the bottle went back among the items";
  EXPECT_EQ(Field(bottle, "objItemHands", "_inHand"), false);
  EXPECT_LT((*bottle)["position"][1].get<double>(), 0.2) << "on the floor";
}

}  // namespace
}  // namespace nw::scenario
