// Where the house puts the player back after a catch: every respawn point leaves room for the
// player's whole capsule, so the player lands on the floor, not on the edge of a box.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

TEST(RespawnPoints, EveryPointOfTheHouseHasRoomForThePlayer) {
  TestWorld world;
  std::string error;
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Level_1", &error)) << error;
  world.Step();
  GameObject* points = world.scene().FindWithTag("RespawnPosition");
  ASSERT_NE(points, nullptr);
  ASSERT_GE(points->transform().childCount(), 3);
  GameObject* player = world.scene().FindWithTag("Playr");
  ASSERT_NE(player, nullptr);
  PhysicsWorld& physics = *PhysicsWorld::Of(world.engine());
  // The player's capsule (1.8 m high, 0.3 m wide) stands with its centre on the point; a margin
  // of 5 cm keeps it off whatever stands close.
  constexpr float kRadius = 0.35f, kHalfSpan = 0.6f;
  for (int i = 0; i < points->transform().childCount(); ++i) {
    Transform& point = *points->transform().GetChild(i);
    for (float dy = -kHalfSpan; dy <= kHalfSpan + 1e-4f; dy += 0.2f) {
      for (Collider* c : physics.OverlapSphere(point.position() + Vec3(0, dy, 0), kRadius)) {
        if (c->transform().IsChildOf(player->transform())) continue;  // the player standing at the start
        ADD_FAILURE() << point.gameObject().name() << " touches " << c->gameObject().name();
      }
    }
  }
}

}  // namespace
}  // namespace nw::test
