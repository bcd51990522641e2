// The casts answer boxes and balls with tests of their own while walking the broadphase; here
// they are held to what Bullet's general ray test says for the same rays.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastReference.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace nw::test {
namespace {

// Bullet's convex ray test stops once it is within a centimetre of the surface (its squared
// tolerance is 1e-4): face on it lands on the face, but slanting rays and rays near an edge stop
// up to a centimetre short of it (measured along the surface normal), with a normal leaning
// towards the edge, and a ray that passes within that centimetre may count as a hit. The fast
// tests are exact. Where Bullet landed on the surface the two must agree closely; elsewhere to
// within Bullet's centimetre, with normals on the same side.
constexpr float kBulletTolerance = 0.0101f;
constexpr float kLanded = 1e-3f;

struct Tally {
  int rays = 0;
  int hits = 0;      // nearest hits both casts found on the same collider
  int landed = 0;    // of those, where Bullet landed on the surface
  int grazing = 0;   // rays where only one of the two found a hit, or not the same collider
};

void ExpectSameHit(Vec3 direction, const RaycastHit& fast, const RaycastHit& general, Tally& tally) {
  EXPECT_EQ(fast.rigidbody, general.rigidbody);
  const float gap = std::fabs(fast.distance - general.distance) *
                    std::fabs(glm::dot(glm::normalize(direction), fast.normal));
  EXPECT_LE(gap, kBulletTolerance) << "hits " << fast.distance << " and " << general.distance;
  EXPECT_NEAR(glm::distance(fast.point, general.point), std::fabs(fast.distance - general.distance), 1e-3f)
      << "both points lie on the ray";
  const bool landed = std::fabs(fast.distance - general.distance) < kLanded;
  EXPECT_GT(glm::dot(fast.normal, general.normal), landed ? 0.99f : 0.0f)
      << "normal " << fast.normal.x << " " << fast.normal.y << " " << fast.normal.z << " against "
      << general.normal.x << " " << general.normal.y << " " << general.normal.z;
  ++tally.hits;
  tally.landed += landed;
}

// Both ways of casting, nearest hit and every hit, must tell the same story.
void ExpectAgreement(TestWorld& w, Vec3 origin, Vec3 direction, float length, uint32_t mask,
                     bool triggers, Tally& tally) {
  ++tally.rays;
  RaycastHit fast, general;
  const bool fastHit = Physics(w).Raycast(origin, direction, fast, length, mask, triggers);
  const bool generalHit = RaycastThroughBullet(Physics(w), origin, direction, general, length, mask, triggers);
  const auto fastAll = Physics(w).RaycastAll(origin, direction, length, mask, triggers);
  const auto generalAll = RaycastAllThroughBullet(Physics(w), origin, direction, length, mask, triggers);
  if (fastHit != generalHit || (fastHit && fast.collider != general.collider) ||
      fastAll.size() != generalAll.size()) {
    ++tally.grazing;
    return;
  }
  if (fastHit) ExpectSameHit(direction, fast, general, tally);
  for (size_t i = 0; i < fastAll.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "hit " << i << " of every hit");
    if (fastAll[i].collider != generalAll[i].collider) {
      ++tally.grazing;
      return;
    }
    Tally every;
    ExpectSameHit(direction, fastAll[i], generalAll[i], every);
  }
}

// Boxes turned and not, balls, a capsule, a mesh floor, a trigger, a body and a box on another
// layer: every kind of collider the fast casts answer themselves and the ones they hand on.
class MixedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    AddBox(w, "Wall", {0, 1, 6}, {6, 2, 0.2f});
    BoxCollider* turned = AddBox(w, "Turned", {3, 1, 3}, {1, 2, 0.5f});
    turned->transform().SetEulerAngles({10, 35, 0});
    AddBox(w, "Shelf", {-2, 1.2f, 3}, {1.5f, 0.04f, 0.5f});
    AddBox(w, "Trigger", {0, 1, 2}, {2, 2, 0.2f}, layers::kDefault, true);
    AddBox(w, "Enemy", {-3, 1, 5}, {1, 2, 1}, layers::kEnemies);
    GameObject* ball = w.Create("Ball");
    ball->transform().SetPosition({-1, 1, 4});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* offset = w.Create("OffsetBall");
    offset->transform().SetPosition({1.5f, 0.5f, 4.5f});
    auto* offsetSphere = offset->AddComponent<SphereCollider>();
    offsetSphere->SetRadius(0.3f);
    offsetSphere->SetCenter({0, 0.4f, 0});
    GameObject* crate = w.Create("Crate");
    crate->transform().SetPosition({1, 0.3f, 2.5f});
    crate->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* pillar = w.Create("Pillar");
    pillar->transform().SetPosition({-1.5f, 1, 1.5f});
    pillar->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    GameObject* floor = w.Create("Floor");
    floor->AddComponent<MeshCollider>()->SetSharedMesh(std::make_shared<Mesh>(primitives::Plane()));
  }
  TestWorld w;
};

TEST_F(MixedScene, TableOfRaysAgreesWithBulletsOwnTest) {
  struct Case {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float length;
    uint32_t mask;
    bool triggers;
  };
  const uint32_t all = layers::kAllLayers;
  const uint32_t usual = layers::kDefaultRaycastLayers;
  const Case cases[] = {
      {"square onto the wall, past the trigger", {0, 1, 0}, {0, 0, 1}, 30, usual, false},
      {"the trigger when asked", {0, 1, 0}, {0, 0, 1}, 30, usual, true},
      {"onto the turned box", {3, 1, 0}, {0, 0, 1}, 30, usual, false},
      {"slanting across the turned box", {0, 1.6f, 0}, {0.7f, -0.1f, 0.7f}, 30, usual, false},
      {"into the ball", {-1, 1, 0}, {0, 0, 1}, 30, usual, false},
      {"grazing the ball", {-0.55f, 1, 0}, {0, 0, 1}, 30, usual, false},
      {"past the ball", {-0.45f, 1.5f, 0}, {0, 0, 1}, 30, usual, false},
      {"onto a centre-shifted ball", {1.5f, 0.9f, 0}, {0, 0, 1}, 30, usual, false},
      {"down onto the thin shelf", {-2, 3, 3}, {0, -1, 0}, 30, usual, false},
      {"a hair inside the shelf's end", {-2.74f, 1.2f, 0}, {0, 0, 1}, 30, usual, false},
      {"onto the kinematic crate", {1, 0.3f, 0}, {0, 0, 1}, 30, usual, false},
      {"onto the capsule", {-1.6f, 1, 0}, {0, 0, 1}, 30, usual, false},
      {"down onto the mesh floor", {0.5f, 3, 0.5f}, {0, -1, 0}, 30, usual, false},
      {"enemy skipped by the usual mask", {-3.2f, 1, 0}, {0, 0, 1}, 30, usual, false},
      {"enemy seen with every layer", {-3.2f, 1, 0}, {0, 0, 1}, 30, all, false},
      {"from inside the wall", {0, 1, 6}, {0, 0, 1}, 30, usual, false},
      {"from inside the wall, back out", {0, 1, 6}, {0, 0, -1}, 30, usual, false},
      {"from inside the ball", {-1, 1, 4}, {1, 0, 0}, 30, usual, false},
      {"from inside the crate", {1, 0.3f, 2.5f}, {0, 0, 1}, 30, usual, false},
      {"short of the wall", {0, 1, 0}, {0, 0, 1}, 5.5f, usual, false},
      {"length zero", {0, 1, 0}, {0, 0, 1}, 0, all, true},
      {"upwards into nothing", {0, 1, 0}, {0, 1, 0}, 30, all, true},
  };
  Tally tally;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectAgreement(w, c.origin, c.direction, c.length, c.mask, c.triggers, tally);
  }
  EXPECT_EQ(tally.grazing, 0) << "no ray of the table grazes anything";
  EXPECT_EQ(tally.hits, 16) << "the table's rays that end on something";
  EXPECT_GE(tally.landed, tally.hits - 1) << "only the ray a hair inside the shelf's end is loose";
}

TEST_F(MixedScene, ScatteredRaysAgreeWithBulletsOwnTest) {
  // Rays from all over the scene in every direction: what the table does not think of.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  Tally tally;
  for (int i = 0; i < 400; ++i) {
    const Vec3 origin(unit(rng) * 4, 1 + unit(rng) * 1.5f, 3 + unit(rng) * 4);
    const Vec3 direction(unit(rng), unit(rng) * 0.5f, unit(rng));
    if (glm::length(direction) < 0.1f) continue;
    SCOPED_TRACE(testing::Message() << "ray " << i);
    ExpectAgreement(w, origin, direction, 12, layers::kAllLayers, i % 2 == 0, tally);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(tally.hits, 150);
  EXPECT_LE(tally.grazing, tally.rays / 50) << "only rays within Bullet's centimetre of an edge";
  // Most rays meet a face away from its edges, where both must agree to a millimetre.
  EXPECT_GT(tally.landed, tally.hits * 8 / 10) << tally.landed << " of " << tally.hits;
}

}  // namespace
}  // namespace nw::test
