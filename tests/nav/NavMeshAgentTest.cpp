// Agents walking the two-storey test house: arrival, braking, root-motion pace, stopping, the
// path flags the ghost's routines read, stairs, turning and removal.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/nav/NavTestHouse.h"

namespace nw::test {
namespace {

// Drives one agent over the two-floor house and checks where its body ends up. SetUp builds the
// house, then the mesh, and only then adds the agent, so the tests start with a walker on the
// ground floor at x -8. A test gives a destination, a stored path or a fed velocity, steps the
// world, and reads back the transform and the path state. A second is 64 steps, so expected
// positions follow from pace times steps.
class NavAgent : public testing::Test {
 protected:
  void SetUp() override {
    BuildTwoFloorHouse(world);
    ASSERT_TRUE(NavigationSystem::Of(world.engine())->Build());
    body = world.Create("Walker");
    body->transform().SetPosition({-8, 0, 0});
    agent = body->AddComponent<NavMeshAgent>();
    agent->speed = 3.0f;
    agent->acceleration = 0;  // full speed at once keeps the distances easy to reason about
    agent->angularSpeed = 720;
    world.Step();
  }
  Vec3 position() const { return body->transform().position(); }

  TestWorld world;
  GameObject* body = nullptr;
  NavMeshAgent* agent = nullptr;
};

struct ArrivalCase {
  const char* what;
  bool autoBraking;
  float stoppingDistance;
  float distanceLeft;  // from the destination once it has come to rest
  bool hasPathAfter;
};

TEST_F(NavAgent, ArrivalWithAndWithoutAutoBraking) {
  const ArrivalCase cases[] = {
      {"braking off walks to the very end despite a stopping distance", false, 2.0f, 0.0f, false},
      {"braking on stops the stopping distance short", true, 2.0f, 2.0f, true},
      {"braking on with no stopping distance reaches the end", true, 0.0f, 0.0f, false},
  };
  // The target is 6.3 m away, about 2.1 s at 3 m/s, so the 4 s below leave time to come to rest in
  // all three cases.
  const Vec3 target(-2, 0, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the walker back at the start, since the previous case left it at or near the target.
    ASSERT_TRUE(agent->Warp({-8, 0, 0}));
    agent->autoBraking = c.autoBraking;
    agent->stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(Vec3(-8, 0, 0), target), 0.1f);
    world.StepSeconds(4.0);
    EXPECT_NEAR(glm::distance(position(), target), c.distanceLeft, 0.05f);
    // Stopping 2 m short keeps the path, because its end was not reached; walking to the end uses
    // it up.
    EXPECT_EQ(agent->hasPath(), c.hasPathAfter);
    // There is no tolerance here: a rest even slightly outside the stopping distance would never
    // count as arrival.
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance) << "what the ghost reads as arrival";
    const Vec3 rest = position();
    world.StepSeconds(1.0);
    EXPECT_LT(glm::distance(position(), rest), 1e-4f) << "stays put once arrived";
    EXPECT_LT(glm::length(agent->velocity()), 1e-3f);
  }
}

TEST_F(NavAgent, FedVelocitySetsThePaceAndOwnSpeedTakesOverWithout) {
  agent->speed = 10.0f;
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  // Root motion of 1 m/s sideways and a climb: only its horizontal length counts.
  for (int i = 0; i < 64; ++i) {
    // Fed anew before each step. The horizontal length is sqrt(0.36 + 0.64) = 1, so 64 steps carry
    // the walker from x -8 to -7. The direction still comes from the path, not from the fed
    // vector.
    agent->SetVelocity({0.6f, 3.0f, 0.8f});
    world.Step();
  }
  EXPECT_NEAR(position().x, -7.0f, 0.02f);
  EXPECT_NEAR(glm::length(agent->velocity()), 1.0f, 0.02f);
  // Nothing is fed now, so 16 steps at 10 m/s add 2.5 m: from -7 to -4.5. With acceleration 0
  // there is no run-up to allow for.
  world.Step(16);  // a quarter second at its own 10 m/s
  EXPECT_NEAR(position().x, -4.5f, 0.05f);
}

TEST_F(NavAgent, StoppedAgentDoesNotMoveEvenWhenFed) {
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  agent->SetStopped(true);
  // Half a second at the fed 2 m/s would move the walker a full metre if the stop were ignored.
  for (int i = 0; i < 32; ++i) {
    agent->SetVelocity({2, 0, 0});
    world.Step();
  }
  EXPECT_LT(glm::distance(position(), Vec3(-8, 0, 0)), 0.06f);
  EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";
  agent->SetStopped(false);
  // Half a second at its own 3 m/s is 1.5 m, which takes it to about x -6.5 without a new
  // destination.
  world.Step(32);
  EXPECT_GT(position().x, -7.0f);
}

TEST_F(NavAgent, NoPathAfterAFailedMoveOrAReset) {
  // Off the mesh: refused, nothing to follow.
  EXPECT_FALSE(agent->SetDestination({0, 0, 100}));
  EXPECT_FALSE(agent->hasPath());

  // The ghost's failed move: head for its own ground point and stop, while it was walking.
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  world.Step(10);
  ASSERT_TRUE(agent->hasPath());
  const Vec3 here = position();
  // The destination is where it already stands, so no path may remain, and the remaining distance
  // must read zero rather than what was left of the old walk.
  agent->SetDestination(here);
  agent->SetStopped(true);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  world.Step(10);
  EXPECT_LT(glm::distance(position(), here), 1e-4f);

  // The stop outlasts a new destination. Left on, it would hold the body still and the check after
  // ResetPath would prove nothing.
  agent->SetStopped(false);
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  world.Step(10);
  EXPECT_LT(glm::distance(position(), here), 1e-4f);
}

TEST_F(NavAgent, PartialDestinationIsWalkedAsFarAsItGoes) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
  world.StepSeconds(4.0);
  EXPECT_NEAR(position().z, 4.7f, 0.15f);
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavAgent, ClimbsTheStairsWithItsFeetOnTheSurface) {
  ASSERT_TRUE(agent->SetDestination({5, 3, 0}));
  float worstOffRamp = 0;
  // Gives up after ten seconds, so an agent that never arrives fails the checks below instead of
  // looping for ever.
  for (int i = 0; i < 64 * 10 && agent->hasPath(); ++i) {
    world.Step();
    const Vec3 p = position();
    // The ramp climbs 3 m over 6 m from x -6, so its height is (x + 6) / 2, for example 1.5 at x
    // -3. Half a metre at both ends is left out, where the ramp meets the floors.
    if (p.x > -5.5f && p.x < -0.5f && p.z < -3.2f)  // well inside the ramp
      worstOffRamp = std::max(worstOffRamp, std::abs(p.y - (p.x + 6.0f) / 2.0f));
  }
  EXPECT_LT(worstOffRamp, 0.08f);
  EXPECT_NEAR(position().y, 3.0f, 0.06f);
  EXPECT_LT(glm::distance(Vec2(position().x, position().z), Vec2(5, 0)), 0.05f);
}

TEST_F(NavAgent, TurnsTowardTravelNoFasterThanItsAngularSpeed) {
  agent->angularSpeed = 90;
  // At this pace the 4 m walk takes 8 s, so the walker is still under way during the whole turn.
  agent->speed = 0.5f;
  ASSERT_TRUE(agent->SetDestination({-8, 0, -4}));  // straight behind it: it faces +Z
  world.StepSeconds(0.5);
  const float turned = math::AngleBetween(body->transform().forward(), Vec3(0, 0, 1));
  // Half a second at 90 degrees per second gives 45. The two seconds after it allow 180 more,
  // enough for the 135 that are left.
  EXPECT_NEAR(turned, 45.0f, 1.5f);
  world.StepSeconds(2.0);
  EXPECT_LT(math::AngleBetween(body->transform().forward(), Vec3(0, 0, -1)), 1.0f);

  // The new target lies ahead and to the side, yet the body must keep facing -Z while it travels.
  agent->updateRotation = false;
  ASSERT_TRUE(agent->SetDestination({-4, 0, -4}));
  world.StepSeconds(0.5);
  EXPECT_LT(math::AngleBetween(body->transform().forward(), Vec3(0, 0, -1)), 1.0f);
}

TEST_F(NavAgent, WarpSnapsToTheMeshAndDropsThePath) {
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  // The upper floor is 0.4 m away and the ground 2.6 m, so the warp lands upstairs.
  ASSERT_TRUE(agent->Warp({5, 2.6f, 1}));  // under the upper floor, nearer to it
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(position().y, 3.0f, 0.06f);
  EXPECT_FALSE(agent->Warp({0, 0, 100}));
  EXPECT_NEAR(position().y, 3.0f, 0.06f) << "a failed warp leaves it where it was";
}

TEST_F(NavAgent, StoredPathCanBeHandedBackLater) {
  const NavPath stored = agent->CalculatePath({8, 0, 3});
  ASSERT_EQ(stored.status, NavPathStatus::Complete);
  EXPECT_FALSE(agent->hasPath()) << "planning alone does not start a walk";
  world.Step(20);
  EXPECT_LT(glm::distance(position(), Vec3(-8, 0, 0)), 0.06f);

  agent->autoBraking = false;
  ASSERT_TRUE(agent->SetPath(stored));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  // The stored path is about 16.3 m long, 5.4 s at 3 m/s. Braking is off, so it is walked to its
  // last corner.
  world.StepSeconds(7.0);
  EXPECT_LT(glm::distance(position(), Vec3(8, 0, 3)), 0.05f);
  EXPECT_FALSE(agent->SetPath(NavPath{}));
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavAgent, MovedTransformIsTakenUpByTheAgent) {
  body->transform().SetPosition({5, 3.2f, 2});  // a respawn that sets the transform directly
  world.Step();
  EXPECT_NEAR(position().y, 3.0f, 0.06f);
  ASSERT_TRUE(agent->SetDestination({8, 3, 2}));
  // Measured from the new place, 3 m away on the same floor. An agent still planning from x -8
  // would report a far longer way up the ramp.
  EXPECT_NEAR(agent->remainingDistance(), 3.0f, 0.1f);
}

TEST_F(NavAgent, RemovingTheAgentMidWalkIsSafe) {
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  world.Step(5);
  auto* nav = NavigationSystem::Of(world.engine());
  EXPECT_EQ(nav->agentCount(), 1u);
  world.scene().Destroy(agent);
  // One step passes between the Destroy call and the checks that component and registration are
  // both gone.
  world.Step();
  EXPECT_EQ(body->GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_EQ(nav->agentCount(), 0u);
  const Vec3 left = position();
  world.Step(10);
  EXPECT_EQ(position(), left) << "nothing drives the body any more";
  // A rebuild afterwards does not reach for the removed agent either.
  EXPECT_TRUE(nav->Build());
  world.Step();
}

}  // namespace
}  // namespace nw::test
