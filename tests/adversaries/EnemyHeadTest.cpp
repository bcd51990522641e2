// The zombie's head: it turns toward a player who comes within the trigger sphere, no faster
// than its rate, and sinks back to hanging forward once he has gone.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "game/adversaries/ZombieAnimated_Head.h"
#include "tests/adversaries/EnemyWorld.h"

namespace nw::test {
namespace {

class EnemyHead : public EnemyLevel {
 protected:
  void SetUp() override {
    EnemyLevelOptions o;
    o.enemyFields = R"("followDistance": 1)";  // it stays at its post: only the head moves
    Load(o);
    head = world.Find("Zombie")->GetComponentInChildren<ZombieAnimated_Head>();
    ASSERT_NE(head, nullptr);
    world.StepSeconds(4);  // settled into the hanging rest pose
  }
  // Degrees between the head's gaze and the way to the player.
  float offPlayer() const {
    const Vec3 from = head->transform().position() - Vec3(0, 0.5f, 0);
    return math::Angle(head->transform().rotation(), math::LookRotation(player->transform().position() - from));
  }
  ZombieAnimated_Head* head = nullptr;
};

TEST_F(EnemyHead, TurnsTowardANearPlayerAtItsRateAndHangsAgainWhenHeLeaves) {
  EXPECT_LT(math::Angle(head->transform().rotation(), head->lookIdleRotation()), 1.0f) << "at rest";
  EXPECT_FALSE(head->lookAtPlayer);
  PlacePlayer({2.5f, 0.9f, 1.5f});  // within 4 m, off to its left and in front
  world.Step(2);
  ASSERT_TRUE(head->lookAtPlayer);
  const float start = offPlayer();
  ASSERT_GT(start, 30.0f);
  world.StepSeconds(0.5);
  EXPECT_NEAR(start - offPlayer(), 18.0f, 2.5f) << "36 degrees a second";
  world.StepSeconds(4);
  EXPECT_LT(offPlayer(), 1.0f);

  PlacePlayer({12, 0.9f, 12});
  world.Step(2);
  EXPECT_FALSE(head->lookAtPlayer);
  world.StepSeconds(8);
  EXPECT_LT(math::Angle(head->transform().rotation(), head->lookIdleRotation()), 1.0f) << "back at rest";
}

TEST(EnemyHeadPartners, WithoutAPlayerTheHeadLogsAndRemovesItself) {
  TestWorld world;
  RegisterZombieClips(world);
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "prefab": "Zombie", "name": "Zombie" } ] })", &error, "Level_Empty"))
      << error;
  world.Step(2);
  EXPECT_TRUE(world.log().Contains("Cant Grab Player on Zombie_Lookatplayer"));
  EXPECT_EQ(world.Find("Zombie")->GetComponentInChildren<ZombieAnimated_Head>(true), nullptr);
}

}  // namespace
}  // namespace nw::test
