// The house's doors as hung in Level_1: the bedroom door, from whichever side it is opened,
// ends with its leaf in the bedroom, never across the hallway.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/interaction/objDoor.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

TEST(HouseDoors, TheBedroomDoorOpensIntoTheBedroomFromEitherSide) {
  constexpr float kHallwayWestFace = 2.6f;  // x of the hallway's west wall, hallway side
  for (float side : {-1.0f, 1.0f}) {  // from the bedroom, from the hallway
    TestWorld world;
    std::string error;
    ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Level_1", &error)) << error;
    world.Step();
    world.scene().FindWithTag("Playr")->transform().SetPosition({-1, 0.9f, 1});  // out of the way
    GameObject* door = world.Find("Doors/Door_Bedroom_Hallway");
    ASSERT_NE(door, nullptr);
    door->GetComponent<objDoor>()->Action(door->transform().position() + Vec3(side, 0.9f, -0.5f), false, false);
    world.StepSeconds(2);
    const Vec3 leaf = door->transform().Find("Leaf")->position();
    EXPECT_LT(leaf.x + 0.03f, kHallwayWestFace) << "opened from " << (side < 0 ? "the bedroom" : "the hallway");
    EXPECT_GT(std::abs(math::DeltaAngle(90, door->transform().localEulerAngles().y)), 89.0f);
  }
}

}  // namespace
}  // namespace nw::test
