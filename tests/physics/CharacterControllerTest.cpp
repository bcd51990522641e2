#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "tests/physics/PhysicsFixture.h"

namespace nw::test {

// Pushes every body the capsule walks into, as the player shoves a chair.
class Shover : public Component {
  NW_COMPONENT(Shover)

 public:
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    hits.push_back(hit.gameObject->name());
    if (hit.rigidbody) pushDirections.push_back(hit.moveDirection);
    if (hit.rigidbody && !hit.rigidbody->isKinematic())
      hit.rigidbody->SetVelocity(hit.moveDirection * 2.0f);
  }
  std::vector<std::string> hits;
  std::vector<Vec3> pushDirections;
};
NW_REGISTER_COMPONENT(Shover)

// Writes the trigger hooks it receives as "<hook> <other object>".
class TriggerLog : public Component {
  NW_COMPONENT(TriggerLog)

 public:
  void OnTriggerEnter(Collider& c) override { events.push_back("enter " + c.gameObject().name()); }
  void OnTriggerExit(Collider& c) override { events.push_back("exit " + c.gameObject().name()); }
  std::vector<std::string> events;
};
NW_REGISTER_COMPONENT(TriggerLog)

namespace {

class CapsuleScene : public ::testing::Test {
 protected:
  void SetUp() override {
    w.engine().SetFixedDeltaTime(TestWorld::kDt);
    AddBox(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* p = w.Create("Player");
    p->SetLayer(layers::kPlayer);
    p->transform().SetPosition({0, 1.0f, 0});  // capsule centre one metre up: feet on the floor
    cc = p->AddComponent<CharacterController>();
    shover = p->AddComponent<Shover>();
  }
  // Walks at `speed` m/s along `dir` for `seconds`, with gravity, one move a frame.
  void Walk(Vec3 dir, float speed, double seconds) {
    const int frames = static_cast<int>(seconds / TestWorld::kDt);
    for (int i = 0; i < frames; ++i) {
      fall += -9.81f * static_cast<float>(TestWorld::kDt);
      if (cc->isGrounded()) fall = -1.0f;
      cc->Move((dir * speed + Vec3(0, fall, 0)) * static_cast<float>(TestWorld::kDt));
      w.Step();
    }
  }
  Vec3 pos() const { return cc->transform().position(); }
  TestWorld w;
  CharacterController* cc;
  Shover* shover;
  float fall = 0;
};

TEST_F(CapsuleScene, StandsOnTheFloorAndReportsItsVelocity) {
  Walk({0, 0, 0}, 0, 0.5);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(pos().y, 1.0f, cc->skinWidth() + 0.01f);
  Walk({1, 0, 0}, 2, 1.0);
  EXPECT_NEAR(pos().x, 2.0f, 0.05f);
  EXPECT_NEAR(cc->velocity().x, 2.0f, 0.01f);
  EXPECT_NEAR(cc->velocity().y, 0.0f, 0.01f) << "the floor stops the fall";
  EXPECT_TRUE(cc->collisionFlags() & kCollidedBelow);
  EXPECT_FALSE(cc->collisionFlags() & kCollidedSides);
}

TEST_F(CapsuleScene, SlidesAlongAWall) {
  AddBox(w, "Wall", {0, 1.5f, 2}, {20, 3, 0.5f});
  // Diagonally into the wall at z=1.75: stopped in z, keeps going in x.
  Walk(glm::normalize(Vec3{1, 0, 1}), 2, 2.0);
  EXPECT_LT(pos().z, 1.75f - cc->radius() + 0.001f);
  EXPECT_GT(pos().z, 1.75f - cc->radius() - 0.2f);
  EXPECT_GT(pos().x, 2.0f) << "it slid along instead of sticking";
  EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
  EXPECT_NEAR(cc->velocity().z, 0, 0.05f);
  EXPECT_NE(std::find(shover->hits.begin(), shover->hits.end(), "Wall"), shover->hits.end());
}

// The step lets the capsule onto ledges up to the step offset and no higher, whatever the slope
// limit; the rounded foot meeting a ledge edge must not read the edge as a slope to walk up.
TEST_F(CapsuleScene, ClimbsAStepUpToTheStepOffsetAndNoHigher) {
  struct Case {
    float height;
    float stepOffset;
    float slopeLimit;
    bool climbs;
  };
  const Case cases[] = {
      {0.20f, 0.3f, 45, true},
      {0.29f, 0.3f, 45, true},
      {0.20f, 0.3f, 20, true},   // a step is no slope: a low limit does not stop it
      {0.35f, 0.3f, 45, false},  // above the offset, though the raised foot clears it by its skin
      {0.45f, 0.3f, 45, false},
      {0.20f, 0.1f, 45, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.height << " offset " << c.stepOffset
                                    << " limit " << c.slopeLimit);
    cc->SetStepOffset(c.stepOffset);
    cc->SetSlopeLimit(c.slopeLimit);
    cc->transform().SetPosition({0, 1.0f, 0});
    fall = 0;
    Walk({0, 0, 0}, 0, 0.25);
    BoxCollider* step = AddBox(w, "Step", {0, c.height / 2, 2}, {4, c.height, 1});  // z 1.5..2.5
    Walk({0, 0, 1}, 2, 1.0);
    if (c.climbs) {
      EXPECT_GT(pos().z, 1.6f);
      EXPECT_NEAR(pos().y, 1.0f + c.height, cc->skinWidth() + 0.02f);
      EXPECT_TRUE(cc->isGrounded());
    } else {
      // Stopped with the rounded foot against the edge: how far the foot reaches ahead of the
      // capsule's axis at the edge's height.
      const float below = cc->radius() + cc->skinWidth() - c.height;
      const float reach = std::sqrt(cc->radius() * cc->radius() - below * below);
      EXPECT_LT(pos().z, 1.5f - reach + 0.01f);
      EXPECT_NEAR(pos().y, 1.0f, cc->skinWidth() + 0.02f);
      EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
    }
    w.scene().Destroy(&step->gameObject());
    w.Step();
  }
}

TEST_F(CapsuleScene, StandsOnAWalkableSlopeAndTreatsASteeperOneAsAWall) {
  BoxCollider* ramp = AddBox(w, "Ramp", {0, 0, 3}, {4, 0.2f, 6});
  ramp->transform().SetEulerAngles({-30, 0, 0});  // rising towards +Z
  cc->transform().SetPosition({0, 3.0f, 3});
  Walk({0, 0, 0}, 0, 1.0);
  ASSERT_TRUE(cc->isGrounded());
  const Vec3 rest = pos();
  Walk({0, 0, 0}, 0, 2.0);
  EXPECT_NEAR(pos().z, rest.z, 0.01f) << "gravity does not slide it down";
  EXPECT_NEAR(pos().y, rest.y, 0.01f);
  // Walking up it climbs it.
  Walk({0, 0, 1}, 1, 0.5);
  EXPECT_GT(pos().y, rest.y + 0.1f);
  EXPECT_NEAR(pos().z - rest.z, 0.5f, 0.05f);
  // A slope limit below its angle makes it a wall: no climbing straight up it, and walking
  // across it diagonally slides along it at the same height.
  cc->SetSlopeLimit(20);
  const Vec3 before = pos();
  Walk({0, 0, 1}, 1, 0.5);
  EXPECT_LT(pos().y, before.y + 0.02f);
  EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
  Walk(glm::normalize(Vec3{1, 0, 1}), 1, 0.5);
  EXPECT_LT(pos().y, before.y + 0.02f);
  EXPECT_GT(pos().x - before.x, 0.3f) << "it slides along the slope";
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CapsuleScene, GroundedOnlyWhenStandingOnSomething) {
  cc->transform().SetPosition({0, 3.0f, 0});
  Walk({0, 0, 0}, 0, TestWorld::kDt);
  EXPECT_FALSE(cc->isGrounded()) << "two metres up";
  Walk({0, 0, 0}, 0, 1.0);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(pos().y, 1.0f, cc->skinWidth() + 0.01f);
  // A jump: on its way up, even one skin off the floor, it stands on nothing.
  cc->Move({0, 0.05f, 0});
  EXPECT_FALSE(cc->isGrounded());
  cc->Move({0.02f, 0.05f, 0});
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_FALSE(cc->collisionFlags() & kCollidedBelow);
  Walk({0, 0, 0}, 0, 1.0);
  EXPECT_TRUE(cc->isGrounded());
  // Walking off a ledge: in the air past it, no step lets it catch the ledge again.
  AddBox(w, "Ledge", {0, 0.25f, 2}, {4, 0.5f, 4});  // top at 0.5, z 0..4
  cc->transform().SetPosition({0, 1.5f, 2});
  Walk({0, 0, 0}, 0, 0.5);
  ASSERT_TRUE(cc->isGrounded());
  Walk({0, 0, 1}, 2, 1.5);
  EXPECT_GT(pos().z, 4.5f);
  EXPECT_NEAR(pos().y, 1.0f, cc->skinWidth() + 0.01f) << "down on the floor beyond";
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CapsuleScene, RidesAMovingKinematicPlatformAndTeleports) {
  BoxCollider* platform = AddBox(w, "Platform", {0, 0.5f, 5}, {3, 0.2f, 3});
  platform->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
  cc->transform().SetPosition({0, 1.8f, 5});
  Walk({0, 0, 0}, 0, 0.5);
  ASSERT_TRUE(cc->isGrounded());
  const float x0 = pos().x;
  for (int i = 0; i < 64; ++i) {
    platform->transform().Translate({1.0f / 64, 0, 0});
    Walk({0, 0, 0}, 0, TestWorld::kDt);
  }
  EXPECT_NEAR(pos().x - x0, 1.0f, 0.03f);
  EXPECT_TRUE(cc->isGrounded());

  // Writing the transform teleports the capsule for the next query and move.
  cc->transform().SetPosition({10, 1.0f, -10});
  RaycastHit hit;
  ASSERT_TRUE(Physics(w).Raycast({10, 5, -10}, {0, -1, 0}, hit, 10, layers::GetMask({"Player"})));
  EXPECT_EQ(hit.collider, cc);
  Walk({0, 0, 0}, 0, 0.25);
  EXPECT_NEAR(pos().x, 10, 1e-3f) << "it no longer rides the platform";
}

TEST_F(CapsuleScene, HeightRadiusAndEnabledChangeAtRunTime) {
  AddBox(w, "Beam", {0, 2.05f, 2}, {4, 0.5f, 0.5f});  // underside at 1.8 m
  Walk({0, 0, 1}, 2, 1.5);
  // The top sphere (centre 0.5 below the top) cannot get under the beam's lower edge.
  EXPECT_LT(pos().z, 1.75f - std::sqrt(0.25f - 0.22f * 0.22f) + 0.01f)
      << "a 2 m capsule does not fit under";
  EXPECT_NEAR(pos().y, 1.0f, cc->skinWidth() + 0.01f);
  cc->SetHeight(1.0f);
  cc->SetCenter({0, -0.5f, 0});
  Walk({0, 0, 1}, 2, 1.5);
  EXPECT_GT(pos().z, 2.5f) << "crouched, it passes";
  cc->SetEnabled(false);
  EXPECT_EQ(cc->Move({1, 0, 0}), kCollidedNone);
  EXPECT_TRUE(w.log().Contains("CharacterController.Move called on inactive controller"));
}

// The classic push: the hit hook sets the velocity of the body walked into. The chair is taller
// than the step offset, so the capsule must push it, not climb onto it and press it into the
// floor; and a chair left alone long enough to fall asleep must wake.
TEST_F(CapsuleScene, ControllerHitPushesABody) {
  BoxCollider* chair = AddBox(w, "Chair", {0, 0.3f, 1.5f}, {0.6f, 0.6f, 0.6f});
  auto* body = chair->gameObject().AddComponent<Rigidbody>();
  Walk({0, 0, 0}, 0, 3.0);
  ASSERT_TRUE(body->IsSleeping());
  const float z0 = chair->transform().position().z;
  Walk({0, 0, 1}, 1.5f, 1.0);
  EXPECT_NE(std::find(shover->hits.begin(), shover->hits.end(), "Chair"), shover->hits.end());
  ASSERT_FALSE(shover->pushDirections.empty());
  for (Vec3 d : shover->pushDirections) EXPECT_NEAR(d.z, 1.0f, 1e-4f) << "pushed along the walk";
  EXPECT_GT(chair->transform().position().z, z0 + 0.3f);
  EXPECT_NEAR(chair->transform().position().y, 0.3f, 0.02f);
  EXPECT_NEAR(pos().y, 1.0f, cc->skinWidth() + 0.01f) << "the capsule stays on the floor";
  EXPECT_LT(pos().z, chair->transform().position().z - 0.3f);
}

// The capsule has no body, yet it raises trigger hooks against a static volume, on both sides,
// and walks through it.
TEST_F(CapsuleScene, RaisesTriggerEventsAgainstStaticVolumes) {
  BoxCollider* zone = AddBox(w, "Zone", {0, 1, 3}, {2, 2, 1}, 0, true);  // z 2.5..3.5
  auto* zoneLog = zone->gameObject().AddComponent<TriggerLog>();
  auto* playerLog = cc->gameObject().AddComponent<TriggerLog>();
  using Events = std::vector<std::string>;
  Walk({0, 0, 1}, 2, 0.5);
  EXPECT_TRUE(zoneLog->events.empty()) << "one metre short of it";
  EXPECT_TRUE(playerLog->events.empty());
  Walk({0, 0, 1}, 2, 1.0);  // z = 3, inside
  EXPECT_GT(pos().z, 2.9f) << "triggers never block the capsule";
  EXPECT_EQ(zoneLog->events, Events{"enter Player"});
  EXPECT_EQ(playerLog->events, Events{"enter Zone"});
  Walk({0, 0, 1}, 2, 1.0);  // z = 5, beyond
  EXPECT_GT(pos().z, 4.9f);
  EXPECT_EQ(zoneLog->events, (Events{"enter Player", "exit Player"}));
  EXPECT_EQ(playerLog->events, (Events{"enter Zone", "exit Zone"}));
}

}  // namespace
}  // namespace nw::test
