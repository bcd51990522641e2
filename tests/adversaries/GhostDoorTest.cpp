// Doors in her way, with the house's real door (objDoor and its Interactable): which she opens,
// when she shuts them behind her, and doors that vanish or a Stop while she waits to shut one.
#include <gtest/gtest.h>

#include "game/interaction/objDoor.h"
#include "tests/adversaries/GhostWorld.h"

namespace nw::test {
namespace {

// A door across x 0..1 at z 0 (hinge at the origin); she stands 1.5 m before it facing it, and the
// player is far away so the door never waits for him.
class GhostDoors : public GhostLevel {
 protected:
  void LoadDoor(const std::string& doorFields, const std::string& lockFields) {
    GhostLevelOptions o;
    o.walkable = false;  // no mesh: she is placed by hand
    o.ghostAt = {0.5f, 0, -1.5f};
    o.objects = DoorJson(doorFields, lockFields);
    Load(o);
    PlacePlayer({20, 0.9f, 20});
    door = world.Find("Door")->GetComponent<objDoor>();
    ASSERT_NE(door, nullptr);
  }
  objDoor::DoorStatus status() const { return door->doorStatus; }
  void PlaceGhost(Vec3 p) { ghost->transform().SetPosition(p); }

  objDoor* door = nullptr;
};

struct DoorCase {
  const char* what;
  const char* doorFields;
  const char* lockFields;
  bool opens;
};
class GhostDoorChoice : public GhostDoors, public testing::WithParamInterface<DoorCase> {};

TEST_P(GhostDoorChoice, SheOpensOnlyAClosedUnlockedDoorSheMayPass) {
  const DoorCase& c = GetParam();
  LoadDoor(c.doorFields, c.lockFields);
  const objDoor::DoorStatus before = status();
  ghost->CheckDoor();
  EXPECT_EQ(ghost->doorsWaitingForCloseList.size(), c.opens ? 1u : 0u);
  EXPECT_EQ(status() != before, c.opens);
}
INSTANTIATE_TEST_SUITE_P(Doors, GhostDoorChoice,
                         testing::Values(DoorCase{"closed and unlocked", "", "", true},
                                         DoorCase{"locked", "", R"("locked": true)", false},
                                         DoorCase{"not for enemies", R"("_EnemyCanOpen": false)", "", false},
                                         DoorCase{"already open", R"("doorStatus": 1)", "", false}));

TEST_F(GhostDoors, OpenedOnceAndShutWhenSheIsPast) {
  LoadDoor("", "");
  ghost->CheckDoor();
  ASSERT_NE(status(), objDoor::DoorStatus::Closed);
  // Listed: even closed again by someone else, she does not open it a second time.
  door->doorStatus = objDoor::DoorStatus::Closed;
  ghost->CheckDoor();
  EXPECT_EQ(ghost->doorsWaitingForCloseList.size(), 1u);
  EXPECT_EQ(status(), objDoor::DoorStatus::Closed);
  door->doorStatus = objDoor::DoorStatus::OpenPrimary;

  world.StepSeconds(2);  // the swing is over
  PlaceGhost({0.0f, 0, 2.05f});  // 2.05 m from the hinge
  world.StepSeconds(0.5);
  EXPECT_NE(status(), objDoor::DoorStatus::Closed) << "not yet past";
  EXPECT_EQ(ghost->doorsWaitingForCloseList.size(), 1u);
  PlaceGhost({0.0f, 5.0f, 2.15f});  // height does not count
  world.Step(2);
  EXPECT_EQ(status(), objDoor::DoorStatus::Closed) << "shut behind her";
  EXPECT_TRUE(ghost->doorsWaitingForCloseList.empty());
}

TEST_F(GhostDoors, AVanishedDoorIsDropped) {
  LoadDoor("", "");
  ghost->CheckDoor();
  ASSERT_EQ(ghost->doorsWaitingForCloseList.size(), 1u);
  const size_t routines = ghost->routineCount();
  world.scene().Destroy(world.Find("Door"));
  world.Step(3);
  EXPECT_TRUE(ghost->doorsWaitingForCloseList.empty());
  EXPECT_LT(ghost->routineCount(), routines) << "its closing routine has ended";
}

TEST_F(GhostDoors, StopForgetsTheDoorsItWillNotShut) {
  LoadDoor("", "");
  ghost->CheckDoor();
  ASSERT_EQ(ghost->doorsWaitingForCloseList.size(), 1u);
  ghost->Stop();
  EXPECT_EQ(ghost->routineCount(), 0u);
  EXPECT_TRUE(ghost->doorsWaitingForCloseList.empty()) << "a door nobody will shut is not kept listed";
}

}  // namespace
}  // namespace nw::test
