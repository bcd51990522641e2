// Trigger volumes answer balls, boxes and capsules with closed-form overlap tests; here they are
// held to what Bullet's general contact test says for the same pairs of colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace nw::test {
namespace {

// Bullet's contact points come from GJK/EPA, good to a few millimetres near the surface, and
// its boxes have their edges and corners rounded by the collision margin (at most 4 cm, which
// leaves a corner up to 3 cm inside the sharp box's). The closed-form tests are exact, with
// sharp boxes, as the ray casts are. Pairs closer to touching than this are not judged.
constexpr float kBulletTolerance = 0.005f;
constexpr float kBoxRounding = 0.03f;

enum class Kind { Ball, Box, Capsule };

Collider* AddShape(TestWorld& w, Kind kind, std::mt19937& rng) {
  std::uniform_real_distribution<float> size(0.1f, 3.0f), unit(-1.0f, 1.0f);
  GameObject* g = w.Create("Shape");
  Quat q(unit(rng) + 1.5f, unit(rng), unit(rng), unit(rng));
  g->transform().SetPositionAndRotation(Vec3(unit(rng), unit(rng), unit(rng)) * 2.0f, glm::normalize(q));
  switch (kind) {
    case Kind::Ball: {
      auto* c = g->AddComponent<SphereCollider>();
      c->SetRadius(size(rng) * 0.5f);
      return c;
    }
    case Kind::Box: {
      auto* c = g->AddComponent<BoxCollider>();
      c->SetSize({size(rng), size(rng), size(rng)});
      return c;
    }
    case Kind::Capsule: {
      auto* c = g->AddComponent<CapsuleCollider>();
      const float radius = size(rng) * 0.25f;
      c->SetRadius(radius);
      c->SetHeight(2 * radius + size(rng));
      c->SetDirection(static_cast<int>(rng() % 3));
      return c;
    }
  }
  return nullptr;
}

struct PairCase {
  const char* name;
  Kind a, b;
};

class ShapeOverlapAgreement : public ::testing::TestWithParam<PairCase> {};

TEST_P(ShapeOverlapAgreement, MatchesBulletAwayFromTheSurface) {
  std::mt19937 rng(1234);
  int overlapping = 0, apart = 0;
  constexpr int kPairs = 300;
  for (int i = 0; i < kPairs; ++i) {
    TestWorld w;
    Collider* a = AddShape(w, GetParam().a, rng);
    Collider* b = AddShape(w, GetParam().b, rng);
    const std::optional<bool> fast = FastOverlapOf(Physics(w), *a, *b);
    ASSERT_TRUE(fast.has_value());
    EXPECT_EQ(FastOverlapOf(Physics(w), *b, *a), fast) << "the answer does not depend on the order";
    const std::optional<float> deepest = DeepestSeparationThroughBullet(Physics(w), *a, *b);
    const bool boxes = GetParam().a == Kind::Box || GetParam().b == Kind::Box;
    if (deepest && std::fabs(*deepest) < (boxes ? kBoxRounding : kBulletTolerance)) continue;
    const bool general = deepest && *deepest < 0;
    EXPECT_EQ(*fast, general) << "pair " << i << ", Bullet's deepest separation " << deepest.value_or(1e30f);
    (general ? overlapping : apart)++;
  }
  // The random poses give both answers plenty of times, so the comparison means something.
  EXPECT_GT(overlapping, kPairs / 20);
  EXPECT_GT(apart, kPairs / 20);
  EXPECT_GT(overlapping + apart, kPairs * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeOverlapAgreement,
    ::testing::Values(PairCase{"BallBall", Kind::Ball, Kind::Ball}, PairCase{"BallBox", Kind::Ball, Kind::Box},
                      PairCase{"BallCapsule", Kind::Ball, Kind::Capsule},
                      PairCase{"BoxBox", Kind::Box, Kind::Box},
                      PairCase{"BoxCapsule", Kind::Box, Kind::Capsule},
                      PairCase{"CapsuleCapsule", Kind::Capsule, Kind::Capsule}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST(ShapeOverlap, TouchingCountsAndTheCornersAreRound) {
  TestWorld w;
  BoxCollider* box = AddBox(w, "Box", {0, 0, 0}, {2, 2, 2});
  GameObject* g = w.Create("Ball");
  auto* ball = g->AddComponent<SphereCollider>();
  ball->SetRadius(1);
  struct Case {
    Vec3 at;
    bool touching;
    const char* why;
  } cases[] = {
      {{2, 0, 0}, true, "a ball resting on a face touches it"},
      {{2.001f, 0, 0}, false, "a millimetre away"},
      {{1.7f, 1.7f, 0}, true, "the box's edge is within the ball"},
      {{1.8f, 1.8f, 0}, false, "the edge region is round, not square"},
  };
  for (const Case& c : cases) {
    g->transform().SetPosition(c.at);
    EXPECT_EQ(FastOverlapOf(Physics(w), *ball, *box), c.touching) << c.why;
  }
}

// The character's sweeps skip the boxes this bound says they cannot reach, so it must never
// claim more room than there is; for level and vertical sweeps (nearly all of them) it is exact,
// so that it skips all it can. Held here to the nearest distance found by sampling the swept
// capsule's axis densely (which is never nearer than the truth, and at most half a sample
// spacing farther).
TEST(ShapeOverlap, TheSweptCapsulesClearanceNeverClaimsTooMuchRoom) {
  enum class Sweep { Level, Vertical, Slanted, Still };
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.05f, 1.5f);
  constexpr int kSamples = 60;
  for (Sweep kind : {Sweep::Level, Sweep::Vertical, Sweep::Slanted, Sweep::Still}) {
    for (int i = 0; i < 150; ++i) {
      SCOPED_TRACE(testing::Message() << "sweep kind " << static_cast<int>(kind) << ", case " << i);
      const float radius = 0.1f + 0.3f * (unit(rng) + 1), halfHeight = 0.2f + 0.5f * (unit(rng) + 1);
      const Vec3 from(unit(rng), unit(rng), unit(rng));
      Vec3 motion(unit(rng), unit(rng), unit(rng));
      if (kind == Sweep::Level) motion.y = 0;
      if (kind == Sweep::Vertical) motion.x = motion.z = 0;
      if (kind == Sweep::Still) motion = Vec3(0.0f);
      const Vec3 centre = from + Vec3(unit(rng), unit(rng), unit(rng)) * 2.0f;
      const Vec3 half(size(rng), size(rng), size(rng));
      const float bound = SweptCapsuleClearance(from, motion, halfHeight, radius, centre - half, centre + half);
      float sampled = 1e30f;
      for (int t = 0; t <= kSamples; ++t)
        for (int k = 0; k <= kSamples; ++k) {
          const Vec3 p = from + motion * (float(t) / kSamples) + Vec3(0, halfHeight * (2.0f * k / kSamples - 1), 0);
          sampled = std::min(sampled, glm::length(glm::max(glm::abs(p - centre) - half, Vec3(0.0f))) - radius);
        }
      EXPECT_LE(bound, sampled + 1e-5f);
      if (kind != Sweep::Slanted) {
        const float spacing = glm::length(Vec3(glm::length(motion), 2 * halfHeight, 0)) / kSamples;
        EXPECT_GE(bound, sampled - spacing / 2 - 1e-5f) << "exact for this kind of sweep";
      }
    }
  }
}

}  // namespace
}  // namespace nw::test
