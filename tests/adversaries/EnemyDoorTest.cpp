// Doors on the zombie's way, with the house's real door (objDoor and its Interactable): which it
// opens, that it keeps one at a time, and when it shuts it behind itself. Also the scripted
// passer-by, which walks level to its target and is gone there.
#include <gtest/gtest.h>

#include "game/adversaries/EnemyWalker.h"
#include "game/interaction/objDoor.h"
#include "tests/adversaries/EnemyWorld.h"

namespace nw::test {
namespace {

// A door across x 0..1 at z 0 (hinge at the origin); the zombie stands 1.2 m before it facing it,
// and the player is far away.
class EnemyDoors : public EnemyLevel {
 protected:
  void LoadDoor(const std::string& doorFields, const std::string& lockFields) {
    EnemyLevelOptions o;
    o.walkable = false;  // no mesh: it is placed by hand
    o.enemyAt = {0.5f, 0, -1.2f};
    o.objects = DoorJson(doorFields, lockFields);
    Load(o);
    door = world.Find("Door")->GetComponent<objDoor>();
    ASSERT_NE(door, nullptr);
  }
  void PlaceEnemy(Vec3 p) { enemy->transform().SetPosition(p); }

  objDoor* door = nullptr;
};

struct DoorCase {
  const char* what;
  const char* doorFields;
  const char* lockFields;
  bool opens;
};
class EnemyDoorChoice : public EnemyDoors, public testing::WithParamInterface<DoorCase> {};

TEST_P(EnemyDoorChoice, OpensAndKeepsOnlyAClosedDoorItMayPass) {
  const DoorCase& c = GetParam();
  LoadDoor(c.doorFields, c.lockFields);
  const objDoor::DoorStatus before = door->doorStatus;
  enemy->CheckDoor();
  EXPECT_EQ(enemy->lastDoor() == door, c.opens);
  EXPECT_EQ(door->doorStatus != before, c.opens);
}
INSTANTIATE_TEST_SUITE_P(
    Doors, EnemyDoorChoice,
    testing::Values(DoorCase{"closed", "", "", true},
                    DoorCase{"locked: zombies break through", "", R"("locked": true)", true},
                    DoorCase{"not for enemies", R"("_EnemyCanOpen": false)", "", false},
                    // One it did not open is not its to shut, nor does it keep it from others.
                    DoorCase{"already open", R"("doorStatus": 1)", "", false}),
    [](const auto& info) { return std::string(info.param.opens ? "Opens" : "Stays") + std::to_string(info.index); });

TEST_F(EnemyDoors, ShutsItsDoorOncePastTwoMetresAndOnlyThenOpensAnother) {
  LoadDoor("", "");
  enemy->CheckDoor();
  ASSERT_EQ(enemy->lastDoor(), door);
  // Shut again by someone else: kept, not opened a second time while it is remembered.
  door->doorStatus = objDoor::DoorStatus::Closed;
  enemy->CheckDoor();
  EXPECT_EQ(door->doorStatus, objDoor::DoorStatus::Closed);
  door->doorStatus = objDoor::DoorStatus::OpenPrimary;

  world.StepSeconds(2);  // the swing is over
  PlaceEnemy({0.0f, 0, 1.95f});
  world.StepSeconds(0.5);
  EXPECT_NE(door->doorStatus, objDoor::DoorStatus::Closed) << "not yet past";
  PlaceEnemy({0.0f, 4.0f, 2.05f});  // height does not count
  world.Step(2);
  EXPECT_EQ(door->doorStatus, objDoor::DoorStatus::Closed) << "shut behind it";
  EXPECT_EQ(enemy->lastDoor(), nullptr);
  EXPECT_TRUE(world.log().Contains("CloseDoor"));

  world.StepSeconds(2);
  PlaceEnemy({0.5f, 0, -1.2f});
  enemy->CheckDoor();
  EXPECT_EQ(enemy->lastDoor(), door) << "free to open a door again";
}

TEST_F(EnemyLevel, FollowingThePlayerItOpensTheDoorOnItsWay) {
  EnemyLevelOptions o;
  o.enemyAt = {0.5f, 0, -3};
  // Walls either side of the doorway, so the way leads through the door.
  o.objects = std::string(R"({ "prefab": "Door", "name": "Door" }, )") +
              Block("WallL", {-3.5f, 1.5f, 0}, {7, 3, 0.2f}) + ", " + Block("WallR", {4.5f, 1.5f, 0}, {7, 3, 0.2f});
  Load(o);
  enemy->AttackPlayer();
  PlacePlayer({0.5f, 0.9f, 5});
  auto* door = world.Find("Door")->GetComponent<objDoor>();
  ASSERT_GE(StepUntil([&] { return door->doorStatus != objDoor::DoorStatus::Closed; }, 8), 0);
  ASSERT_GE(StepUntil([&] { return enemyPosition().z > 2.5f; }, 12), 0) << "walks through";
  ASSERT_GE(StepUntil([&] { return door->doorStatus == objDoor::DoorStatus::Closed; }, 4), 0)
      << "and shuts it behind";
}

TEST_F(EnemyLevel, AWalkerGoesLevelToATargetAboveItAndIsRemovedWithItsParent) {
  EnemyLevelOptions o;
  o.objects = R"({ "name": "Target", "position": [4, 2, 14] },
                 { "name": "Passer", "position": [-4, 0, -14], "children": [
                   { "name": "Body", "components": [ { "component": "EnemyWalker", "targetTrans": "Target",
                                                       "walkSpeed": 2 } ] } ] })";
  Load(o);  // some 12 m of its 28 are behind it by now
  GameObject* body = world.Find("Passer/Body");
  ASSERT_NE(body, nullptr);
  const Ref<GameObject> passer = world.Find("Passer");
  float highest = 0;
  const double took = StepUntil([&] {
    if (GameObject* b = passer ? world.Find("Passer/Body") : nullptr) highest = std::max(highest, b->transform().position().y);
    return !passer;
  }, 20);
  EXPECT_GE(took, 0) << "removed on arrival";
  EXPECT_FLOAT_EQ(highest, 0.0f) << "level all the way";
}

}  // namespace
}  // namespace nw::test
