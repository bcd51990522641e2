// Building the navigation mesh and asking it for nearest points and paths.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/nav/NavTestHouse.h"

namespace nw::test {
namespace {

// Builds navigation meshes and checks the nearest points and paths they give. The NavQueries tests
// share the two-floor house, whose mesh SetUp builds; those that add a wall or settings call Build
// again before they query. The NavSceneLoad tests make their own world and never call Build, since
// loading the scene has to do it. Expected edges are the floor's edge pulled in by the agent
// radius.
class NavQueries : public testing::Test {
 protected:
  void SetUp() override {
    BuildTwoFloorHouse(world);
    nav = NavigationSystem::Of(world.engine());
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->Build());
  }
  TestWorld world;
  NavigationSystem* nav = nullptr;
};

// Leaves out y, so that height can be held to a tighter tolerance than the position on the floor.
float Horizontal(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

struct NearestCase {
  const char* what;
  Vec3 query;
  bool found;
  Vec3 expected;  // when found
};

TEST_F(NavQueries, NearestPointWithinOneMetreAcrossFloors) {
  // The ground floor ends at z 5 and the default radius of 0.3 m pulls the mesh in to 4.7. From z
  // 5.5 that is 0.8 m away and found; from 6.0 it is 1.3 m and out of reach. Between the floors
  // the nearer one wins: y 2.5 is 0.5 m below the upper floor, y 0.6 just above the ground.
  const NearestCase cases[] = {
      {"half a metre above the ground floor", {-8, 0.5f, 0}, true, {-8, 0, 0}},
      {"1.5 m above the ground floor, nothing higher", {-8, 1.5f, 0}, false, {}},
      {"below the upper floor, nearer to it", {5, 2.5f, 0}, true, {5, 3, 0}},
      {"below the upper floor, nearer to the ground", {5, 0.6f, 0}, true, {5, 0, 0}},
      {"0.8 m past the eroded edge", {0, 0, 5.5f}, true, {0, 0, 4.7f}},
      {"1.3 m past the eroded edge", {0, 0, 6.0f}, false, {}},
      {"far from every floor", {0, 0, 100}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = nav->SamplePosition(c.query, 1.0f);
    ASSERT_EQ(hit.has_value(), c.found);
    if (!c.found) continue;
    EXPECT_NEAR(hit->y, c.expected.y, 0.06f);
    EXPECT_LT(Horizontal(*hit, c.expected), 0.12f);
    EXPECT_LE(glm::distance(*hit, c.query), 1.0f);
  }
  // The same point was refused above with a radius of 1 m; its 1.3 m fit within 1.5.
  EXPECT_TRUE(nav->SamplePosition({0, 0, 6.0f}, 1.5f).has_value()) << "the radius is what limits";
}

struct PathCase {
  const char* what;
  Vec3 from, to;
  NavPathStatus status;
};

TEST_F(NavQueries, PathsCompletePartialAndInvalid) {
  // Partial means that both ends are on the mesh but not joined. Invalid means that one end has no
  // mesh near it, whichever end it is.
  const PathCase cases[] = {
      {"across the ground floor", {-8, 0, 0}, {8, 0, 2}, NavPathStatus::Complete},
      {"beneath the upper floor", {-8, 0, 0}, {6, 0, 3}, NavPathStatus::Complete},
      {"up the stairs", {-8, 0, 2}, {5, 3, 0}, NavPathStatus::Complete},
      {"down the stairs", {8, 3, 3}, {-8, 0, 2}, NavPathStatus::Complete},
      {"to the island", {0, 0, 0}, {0, 0, 20}, NavPathStatus::Partial},
      {"from upstairs to the island", {5, 3, 0}, {0, 0, 20}, NavPathStatus::Partial},
      {"to a point off the mesh", {0, 0, 0}, {0, 0, 100}, NavPathStatus::Invalid},
      {"from a point off the mesh", {0, 0, 100}, {0, 0, 0}, NavPathStatus::Invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const NavPath path = nav->CalculatePath(c.from, c.to);
    ASSERT_EQ(path.status, c.status) << ToString(path.status);
    if (c.status == NavPathStatus::Invalid) {
      EXPECT_TRUE(path.corners.empty());
      // An invalid path has no corners, so the front and back reads below must not be reached.
      continue;
    }
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(glm::distance(path.corners.front(), c.from), 0.1f);
    // The radius is kept small so that a corner floating off the surface is not excused by a floor
    // further away.
    for (const Vec3& corner : path.corners)
      EXPECT_TRUE(nav->SamplePosition(corner, 0.1f).has_value()) << "corners lie on the mesh";
    if (c.status == NavPathStatus::Complete) {
      EXPECT_LT(glm::distance(path.corners.back(), c.to), 0.1f);
    } else {
      // As far as the ground floor goes toward the island: its eroded edge.
      EXPECT_NEAR(path.corners.back().z, 4.7f, 0.15f);
      EXPECT_NEAR(path.corners.back().y, 0.0f, 0.06f);
    }
  }
}

TEST_F(NavQueries, FloorChangesGoByTheStairs) {
  const NavPath up = nav->CalculatePath({-8, 0, 2}, {5, 3, 0});
  ASSERT_EQ(up.status, NavPathStatus::Complete);
  // The only way up is the ramp along z -5..-3: the walk turns there and is much longer than
  // the straight line.
  bool onStairs = false;
  // One corner in the ramp's strip is enough. The x range is the ramp's run from -6 to 0, widened
  // a little at both ends.
  for (const Vec3& c : up.corners) onStairs |= c.z < -3.0f && c.x > -7.0f && c.x < 0.5f;
  EXPECT_TRUE(onStairs);
  // The straight line is sqrt(169 + 9 + 4), about 13.5 m, so the path must be longer than 14.5 m.
  EXPECT_GT(up.length(), glm::distance(Vec3(-8, 0, 2), Vec3(5, 3, 0)) + 1.0f);
}

TEST_F(NavQueries, BlockingGeometryCutsTheFloor) {
  // A wall under the upper floor, across the whole house at x 5: the east end of the ground floor
  // can no longer be reached.
  AddSlab(world, "Wall", {5, 1.4f, 0}, {0.2f, 2.8f, 10}, Quat(1, 0, 0, 0), /*blocking=*/true);
  // The mesh from SetUp knows nothing of the wall until it is built again.
  ASSERT_TRUE(nav->Build());
  const NavPath path = nav->CalculatePath({-8, 0, 0}, {8, 0, 0});
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  // The closest reachable place may well be upstairs, right above the target; never the ground
  // behind the wall.
  const Vec3 end = path.corners.back();
  // Only the combination is wrong: beyond x 5 and also at ground level. Upstairs past x 5 is
  // allowed.
  EXPECT_FALSE(end.x > 5.0f && end.y < 1.0f) << end.x << " " << end.y;
  // The ground now ends about 0.4 m from the wall's middle, 0.1 for half its thickness plus 0.3
  // for the agent, so a 0.2 m search finds nothing.
  EXPECT_FALSE(nav->SamplePosition({5, 0, 0}, 0.2f).has_value()) << "the wall's own top is not ground";
}

TEST_F(NavQueries, SettingsInTheSceneShapeTheMesh) {
  // A wide agent: edges are pulled in by a metre instead of 0.3 m.
  GameObject* settings = world.Create("NavSettings");
  // Build picks the component up from the scene; no call hands it over.
  settings->AddComponent<NavMeshSettings>()->agentRadius = 1.0f;
  ASSERT_TRUE(nav->Build());
  // With the edge now at z 4, this point is 1.5 m away. The default radius had it within reach.
  EXPECT_FALSE(nav->SamplePosition({0, 0, 5.5f}, 1.0f).has_value());
  auto hit = nav->SamplePosition({0, 0, 4.5f}, 1.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->z, 4.0f, 0.12f);
}

TEST(NavSceneLoad, LoadingASceneBuildsTheMeshAndLogsIt) {
  TestWorld world;
  const char* scene = R"({ "objects": [
    { "name": "Floor", "position": [0, -0.1, 0], "scale": [10, 0.2, 10],
      "components": [ { "component": "NavWalkable", "mesh": "Box" } ] },
    { "name": "Settings", "components": [ { "component": "NavMeshSettings", "agentRadius": 0.5 } ] },
    { "name": "Walker", "position": [0, 0.4, 0], "components": [ { "component": "NavMeshAgent" } ] }
  ] })";
  std::string error;
  ASSERT_TRUE(world.LoadScene(scene, &error)) << error;
  int built = 0;
  // Counts the lines that begin with this text, so both a missing build and a second one fail the
  // test.
  for (const auto& line : world.log().lines()) built += line.rfind("Navigation mesh built: ", 0) == 0;
  EXPECT_EQ(built, 1);
  auto* nav = NavigationSystem::Of(world.engine());
  auto hit = nav->SamplePosition({0, 0, 4.8f}, 1.0f);
  ASSERT_TRUE(hit.has_value());
  // The edge is 5 less 0.5. The default radius would give 4.7, which the 0.12 tolerance rules out.
  EXPECT_NEAR(hit->z, 4.5f, 0.12f) << "the scene's agent radius was used";

  world.Step();
  // The walker was placed 0.4 m above the floor, and a single step has to bring it down.
  EXPECT_NEAR(world.Find("Walker")->transform().position().y, 0.0f, 0.06f) << "the agent stands on the mesh";
}

TEST(NavSceneLoad, SceneWithoutGroundHasNoMeshAndNoComplaint) {
  TestWorld world;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Menu" } ] })"));
  auto* nav = NavigationSystem::Of(world.engine());
  // Having no mesh is a normal state: the queries below must still answer, with no point and an
  // invalid path.
  EXPECT_EQ(nav->mesh(), nullptr);
  EXPECT_FALSE(nav->SamplePosition({0, 0, 0}, 1.0f).has_value());
  EXPECT_EQ(nav->CalculatePath({0, 0, 0}, {1, 0, 0}).status, NavPathStatus::Invalid);
  // A menu scene has nothing to walk on, so not even a warning may be logged.
  for (const auto& e : world.log().entries()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
}

}  // namespace
}  // namespace nw::test
