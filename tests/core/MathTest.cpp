/*
 * Pins down the conventions that callers of the math helpers rely on: angles in degrees, +Z as
 * forward, the order of Euler turns, and what happens at limits and with degenerate input. The
 * tests share no state, and most compare a result with a number worked out by hand. Where several
 * Euler triples describe one turn, the rotations are compared by the angle between them instead of
 * by their components.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include "tests/support/Expect.h"

namespace nw {
namespace {

TEST(Math, EulerConventions) {
  // A yaw of 90 faces +X; positive pitch looks down; roll turns up toward -X.
  ExpectVec(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});
  ExpectVec(math::Euler(30, 0, 0) * math::kForward, {0, -0.5f, 0.8660254f});
  ExpectVec(math::Euler(0, 0, 90) * math::kUp, {-1, 0, 0});
  // Order: roll first, then pitch, then yaw.
  const Quat q = math::Euler(20, 40, 60);
  // A quaternion product applies its rightmost factor first, so the roll stands last here.
  const Quat manual = math::AngleAxis(40, math::kUp) * math::AngleAxis(20, math::kRight) *
                      math::AngleAxis(60, math::kForward);
  EXPECT_LT(math::Angle(q, manual), 1e-3f);
}

TEST(Math, EulerReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{-10, 0, 0}, {350, 0, 0}},  {{0, -90, 0}, {0, 270, 0}},
      {{10, 20, 30}, {10, 20, 30}}, {{0, 450, 0}, {0, 90, 0}},   {{45, 180, 0}, {45, 180, 0}},
  };
  // Angles wrap into range, so -10 reads back as 350 and 450 as 90. {45, 180, 0} must not come
  // back as {135, 0, 180}, which is the same rotation.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectVec(math::ToEuler(math::Euler(c.in)), c.out, 1e-2f);
  }
  // Straight down is a gimbal case; the rotation must still come back the same.
  const Quat down = math::Euler(90, 30, 0);
  EXPECT_LT(math::Angle(math::Euler(math::ToEuler(down)), down), 0.1f);
}

TEST(Math, LookRotation) {
  ExpectVec(math::LookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
  ExpectVec(math::ToEuler(math::LookRotation({0, 0, -1})), {0, 180, 0}, 1e-2f);
  // A zero vector has no direction to face; the answer is no rotation.
  EXPECT_LT(math::Angle(math::LookRotation({0, 0, 0}), math::Identity()), 1e-4f);
  // Looking straight up still gives a valid rotation.
  ExpectVec(math::LookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
}

TEST(Math, AngleHelpers) {
  // The plain difference is -340; the short way round is 20. An exact half turn counts as +180.
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350, 10, 5), 355);
  // 350 + 0.5 * 20 = 360: the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(math::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
}

TEST(Math, RoundHalfToEven) {
  const float in[] = {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, 2.4f, 2.6f, 1344.0f, 755.99f};
  // Halves go to the even neighbour: 0.5 to 0, but 1.5 and 2.5 both to 2.
  const float out[] = {0, 2, 2, 0, -2, 2, 3, 1344, 756};
  for (size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(math::RoundHalfEven(in[i]), out[i]) << in[i];
}

TEST(Math, LerpAndInverseLerpClamp) {
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(math::InverseLerp(2, 4, 3), 0.5f);
  // Equal ends leave no range to divide by, and the answer is 0.
  EXPECT_FLOAT_EQ(math::InverseLerp(2, 2, 3), 0);
}

TEST(Math, SmoothDampReachesTargetWithoutOvershoot) {
  float v = 0, x = 0;
  for (int i = 0; i < 600; ++i) {
    x = math::SmoothDamp(x, 1, v, 0.3f, 1 / 60.0f);
    // Checked on each step, since an overshoot that settles again would not show in the final
    // value.
    ASSERT_LE(x, 1.0f);
  }
  EXPECT_NEAR(x, 1, 1e-3f);
}

TEST(Math, VectorSlerpCopesWithZeroLength) {
  // With no direction to turn from, the result takes the other vector's direction at the halfway
  // length of 1.
  ExpectVec(math::Slerp(Vec3(0), Vec3(2, 0, 0), 0.5f), {1, 0, 0});
  ExpectVec(math::Slerp(Vec3(1, 0, 0), Vec3(0, 0, 1), 0.5f), {0.7071f, 0, 0.7071f});
}

}  // namespace
}  // namespace nw
