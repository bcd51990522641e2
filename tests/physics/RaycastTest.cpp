/*
 * Checks ray casts, sphere queries and viewport rays against shapes simple enough to work out the
 * answers by hand. The fixture's tests share a row of walls that differ in layer and trigger flag,
 * so one ray gives different answers as the mask, the trigger argument or a wall's state changes.
 * Apart from one destroyed object, queries follow changes with no step between, which also checks
 * that the physics world picks up new transforms, flags and shapes by itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace nw::test {
namespace {

// A row of walls along +Z: a solid one at z=5 on Default, a trigger at z=3, one on
// "Ignore Raycast" at z=4 and one on "Enemies" at z=7.
class RaycastScene : public ::testing::Test {
 protected:
  // Walls are 0.5 thick, so a ray along +Z meets each one 0.25 before its centre: the solid at z=5
  // is hit at 4.75.
  void SetUp() override {
    solid = AddBox(w, "Solid", {0, 0, 5}, {4, 4, 0.5f});
    trigger = AddBox(w, "Trigger", {0, 0, 3}, {4, 4, 0.5f}, layers::kDefault, true);
    ignored = AddBox(w, "Ignored", {0, 0, 4}, {4, 4, 0.5f}, layers::kIgnoreRaycast);
    enemy = AddBox(w, "Enemy", {0, 0, 7}, {4, 4, 0.5f}, layers::kEnemies);
  }
  TestWorld w;
  BoxCollider *solid, *trigger, *ignored, *enemy;
};

struct RayCase {
  const char* what;
  Vec3 origin;
  Vec3 direction;
  float length;
  uint32_t mask;
  bool hitTriggers;
  const char* expected;  // name of the object hit, or "" for none
  float distance;
};

TEST_F(RaycastScene, TableOfRays) {
  const uint32_t all = layers::kAllLayers;
  // Distances are in world units whatever the direction's length: {0, 0, 10} still gives 4.75. A
  // ray starting inside a box does not hit that box, so from z=5 the next face is the enemy's at
  // 6.75, 1.75 away.
  const RayCase cases[] = {
      {"default mask skips triggers and layer 2", {0, 0, 0}, {0, 0, 1}, 100, layers::kDefaultRaycastLayers, false, "Solid", 4.75f},
      {"asking for triggers sees them", {0, 0, 0}, {0, 0, 1}, 100, layers::kDefaultRaycastLayers, true, "Trigger", 2.75f},
      {"every layer sees Ignore Raycast", {0, 0, 0}, {0, 0, 1}, 100, all, false, "Ignored", 3.75f},
      {"mask of Enemies only", {0, 0, 0}, {0, 0, 1}, 100, layers::GetMask({"Enemies"}), false, "Enemy", 6.75f},
      {"too short to reach", {0, 0, 0}, {0, 0, 1}, 4.5f, layers::kDefaultRaycastLayers, false, "", 0},
      {"length zero", {0, 0, 4.75f}, {0, 0, 1}, 0, all, false, "", 0},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, all, false, "", 0},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 10}, 100, layers::kDefaultRaycastLayers, false, "Solid", 4.75f},
      {"starting inside the solid", {0, 0, 5}, {0, 0, 1}, 100, layers::kDefaultRaycastLayers, false, "Enemy", 1.75f},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, all, true, "", 0},
      {"empty mask", {0, 0, 0}, {0, 0, 1}, 100, 0, true, "", 0},
  };
  for (const RayCase& c : cases) {
    RaycastHit hit;
    const bool got = Physics(w).Raycast(c.origin, c.direction, hit, c.length, c.mask, c.hitTriggers);
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(got) << c.what << " hit " << (got ? hit.gameObject->name() : "");
      continue;
    }
    // Ends the test on a miss, before the checks below read a hit that was not filled in.
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(hit.gameObject->name(), c.expected) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    // Adding the distance to z works because the rows that expect a hit all point along +Z; the
    // normal faces back at the ray, hence -1.
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << c.what;
    EXPECT_EQ(hit.collider->transform().position(), hit.gameObject->transform().position());
  }
}

TEST_F(RaycastScene, DisabledInactiveAndDestroyedCollidersAreNeverHit) {
  RaycastHit hit;
  solid->SetEnabled(false);
  // With the solid out of the way, the enemy wall behind it must answer, which shows that the ray
  // went on rather than just failing.
  ASSERT_TRUE(Physics(w).Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, layers::GetMask({"Default", "Enemies"})));
  EXPECT_EQ(hit.gameObject, &enemy->gameObject()) << "the very next query skips it";
  solid->SetEnabled(true);
  ASSERT_TRUE(Physics(w).Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, solid);

  solid->gameObject().SetActive(false);
  ASSERT_TRUE(Physics(w).Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, layers::GetMask({"Default", "Enemies"})));
  EXPECT_EQ(hit.collider, enemy);
  solid->gameObject().SetActive(true);

  w.scene().Destroy(&solid->gameObject());
  w.Step();
  // Length 6 ends before the enemy's face at 6.75, and the default mask and flag skip the other
  // two walls, so only the destroyed solid could be hit here.
  EXPECT_FALSE(Physics(w).Raycast({0, 0, 0}, {0, 0, 1}, hit, 6));
}

TEST_F(RaycastScene, TriggerFlagTakesEffectForTheNextQuery) {
  RaycastHit hit;
  // The trigger wall stands in front of the solid, at 2.75 against 4.75, so it takes the hit as
  // soon as it stops being a trigger.
  trigger->SetIsTrigger(false);
  ASSERT_TRUE(Physics(w).Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, trigger);
  trigger->SetIsTrigger(true);
  ASSERT_TRUE(Physics(w).Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, solid);
}

TEST_F(RaycastScene, RaycastAllIsSortedAndHonoursTheMask) {
  auto hits = Physics(w).RaycastAll({0, 0, 0}, {0, 0, 1}, 100, layers::kAllLayers, true);
  ASSERT_EQ(hits.size(), 4u);
  // The walls were created as Solid, Trigger, Ignored, Enemy, so this order can only come from
  // sorting by distance.
  const char* order[] = {"Trigger", "Ignored", "Solid", "Enemy"};
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].gameObject->name(), order[i]);
  // The defaults leave out the trigger and the Ignore Raycast wall.
  hits = Physics(w).RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, solid);
  EXPECT_EQ(hits[1].collider, enemy);
}

TEST(Raycast, CollidersFollowMovingParentsWithoutAStep) {
  TestWorld w;
  GameObject* parent = w.Create("Hinge");
  BoxCollider* leaf = AddBox(w, "Leaf", {0, 0, 0}, {1, 1, 1});
  leaf->transform().SetParent(&parent->transform(), false);
  leaf->transform().SetLocalPosition({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics(w).Raycast({0, 0, -5}, {0, 0, 1}, hit));
  // The leaf's centre is at z=2 and its half depth is 0.5, so the near face is at 1.5.
  EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
  // Swing the hinge a quarter turn: the leaf now stands at x=2.
  parent->transform().SetEulerAngles({0, 90, 0});
  EXPECT_FALSE(Physics(w).Raycast({0, 0, -5}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics(w).Raycast({2, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, leaf);
  // Scaling rebuilds the shape.
  parent->transform().SetLocalScale({2, 2, 2});
  // Doubling the parent doubles the leaf's offset as well as its size: the centre moves from x=2
  // to 4, and the half depth of 1 puts the near face at z=-1.
  ASSERT_TRUE(Physics(w).Raycast({4, 0, -5}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
}

TEST(Raycast, ShapesAndMeshes) {
  TestWorld w;
  GameObject* ball = w.Create("Ball");
  ball->transform().SetPosition({0, 0, 10});
  ball->AddComponent<SphereCollider>()->SetRadius(1);
  GameObject* floor = w.Create("Floor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->SetSharedMesh(std::make_shared<Mesh>(primitives::Plane()));
  RaycastHit hit;
  // This ray runs within the plane of the floor, y=0, and must still report the ball: 10 minus the
  // radius of 1 is 9.
  ASSERT_TRUE(Physics(w).Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, ball);
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  ASSERT_TRUE(Physics(w).Raycast({1, 5, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, floor);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  // The plane reaches 5 to each side of the origin, so x=6 falls past its edge.
  EXPECT_FALSE(Physics(w).Raycast({6, 5, 1}, {0, -1, 0}, hit)) << "the plane is 10 wide";
}

TEST(Raycast, ViewportCentreRayStartsOnTheNearPlane) {
  CameraView cam;
  cam.position = {0, 1.6f, 0};
  cam.rotation = math::Euler(0, 90, 0);  // facing +X
  cam.nearClip = 0.3f;
  const Ray centre = ViewportPointToRay(cam, {0.5f, 0.5f});
  // The camera looks along +X from x=0, so the near clip distance of 0.3 is the origin's x.
  EXPECT_NEAR(centre.origin.x, 0.3f, 1e-5f);
  EXPECT_NEAR(centre.direction.x, 1, 1e-5f);
  // Viewport y runs from 0 at the bottom to 1 at the top, so this ray leaves the centre by half
  // the vertical field of view.
  const Ray top = ViewportPointToRay(cam, {0.5f, 1.0f});
  EXPECT_NEAR(math::AngleBetween(top.direction, centre.direction), 30, 1e-3f) << "half of 60 degrees";
  EXPECT_GT(top.direction.y, 0);
}

TEST(SphereQueries, CheckAndOverlap) {
  TestWorld w;
  AddBox(w, "A", {0, 0, 0}, {1, 1, 1});
  AddBox(w, "B", {3, 0, 0}, {1, 1, 1});
  AddBox(w, "T", {0, 0, 0}, {1, 1, 1}, layers::kDefault, true);
  AddBox(w, "P", {0, 0, 0}, {1, 1, 1}, layers::kPlayer);
  // The box's top is at 0.5. A sphere of radius 0.5 at 0.9 reaches down to 0.4 and overlaps it; at
  // 1.2 it stops at 0.7, clear of it.
  EXPECT_TRUE(Physics(w).CheckSphere({0, 0.9f, 0}, 0.5f));
  EXPECT_FALSE(Physics(w).CheckSphere({0, 1.2f, 0}, 0.5f));
  EXPECT_FALSE(Physics(w).CheckSphere({0, 0.9f, 0}, 0.5f, layers::GetMask({"Enemies"})));
  // The sphere covers x 0.3 to 2.7, which reaches 0.2 into A, ending at 0.5, and 0.2 into B,
  // starting at 2.5. The results are expected in the order the boxes were created.
  auto found = Physics(w).OverlapSphere({1.5f, 0, 0}, 1.2f);
  ASSERT_EQ(found.size(), 3u) << "A, B and P, not the trigger";
  EXPECT_EQ(found[0]->gameObject().name(), "A");
  EXPECT_EQ(found[1]->gameObject().name(), "B");
  EXPECT_EQ(found[2]->gameObject().name(), "P");
  // A small sphere wholly inside the boxes still overlaps them: A, T and P count, and B is out of
  // reach.
  EXPECT_EQ(Physics(w).OverlapSphere({0, 0, 0}, 0.1f, layers::kAllLayers, true).size(), 3u);
}

}  // namespace
}  // namespace nw::test
