// The first house's navigation mesh: the ghost can walk from the bed to every room of both floors,
// through every doorway and up the stairs, and the two floors stay apart.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

class HouseNavigation : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Level_1", &error)) << error;
    nav = NavigationSystem::Of(world.engine());
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->mesh(), nullptr);
  }
  TestWorld world;
  NavigationSystem* nav = nullptr;
};

struct RoomCase {
  const char* room;
  Vec3 point;  // on the room's floor, away from the furniture
};

// The bedroom floor beside the bed, where the player wakes.
constexpr Vec3 kBedside{0.0f, 0.0f, 0.0f};

TEST_F(HouseNavigation, EveryRoomIsReachedFromTheBedroom) {
  const RoomCase rooms[] = {
      {"hallway, far end", {3.5f, 0.0f, -6.8f}},
      {"kitchen, behind the table", {1.6f, 0.0f, -3.3f}},
      {"living room, before the fireplace", {10.4f, 0.0f, -4.3f}},
      {"stairway, at the foot of the stairs", {10.8f, 0.0f, 1.8f}},
      {"landing, top of the stairs", {4.9f, 3.0f, 1.8f}},
      {"landing, east end", {11.0f, 3.0f, 0.0f}},
      {"study, by the window", {8.0f, 3.0f, -6.2f}},
  };
  const auto start = nav->SamplePosition(kBedside, 0.5f);
  ASSERT_TRUE(start.has_value());
  for (const RoomCase& c : rooms) {
    SCOPED_TRACE(c.room);
    const auto end = nav->SamplePosition(c.point, 0.5f);
    ASSERT_TRUE(end.has_value()) << "no walkable floor near the point";
    EXPECT_NEAR(end->y, c.point.y, 0.2f) << "the point landed on another floor";
    const NavPath path = nav->CalculatePath(*start, *end);
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(glm::distance(path.corners.back(), *end), 0.1f);
  }
}

TEST_F(HouseNavigation, TheStairsAreTaggedAndTheFloorsAreThreeMetresApart) {
  GameObject* ramp = world.Find("House/Stairway/StairRamp");
  ASSERT_NE(ramp, nullptr);
  EXPECT_TRUE(ramp->CompareTag("Stair"));
  // Right above the living room lies the study: each point finds its own floor.
  const auto below = nav->SamplePosition({8.0f, 0.0f, -6.2f}, 0.5f);
  const auto above = nav->SamplePosition({8.0f, 3.0f, -6.2f}, 0.5f);
  ASSERT_TRUE(below.has_value());
  ASSERT_TRUE(above.has_value());
  EXPECT_GE(above->y - below->y, 2.9f);
}

}  // namespace
}  // namespace nw::test
