// Frame time, the time scale, and the one seedable random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

TEST(FrameTime, ScaledUnscaledCappedAndContinuous) {
  TestWorld world;
  const Time& t = world.engine().time();
  world.Step(4);
  EXPECT_EQ(t.frameCount, 4);
  EXPECT_DOUBLE_EQ(t.time, 4 * TestWorld::kDt);
  world.engine().SetTimeScale(1e-6);
  world.Step();
  EXPECT_DOUBLE_EQ(t.deltaTime, TestWorld::kDt * 1e-6) << "tiny scales are kept, never rounded to 0";
  EXPECT_DOUBLE_EQ(t.unscaledDeltaTime, TestWorld::kDt);
  EXPECT_DOUBLE_EQ(t.unscaledTime, 5 * TestWorld::kDt);
  EXPECT_GT(t.time, 4 * TestWorld::kDt);
  world.engine().SetTimeScale(1);
  world.Step(1, 2.0);  // a long stall counts as at most a third of a second of game time
  EXPECT_DOUBLE_EQ(t.deltaTime, t.maximumDeltaTime);
  EXPECT_DOUBLE_EQ(t.unscaledDeltaTime, 2.0);
  world.engine().SetTimeScale(-3);
  EXPECT_EQ(world.engine().timeScale(), 0.0);

  // Loading a scene restarts the level clock, not game time.
  world.engine().SetTimeScale(1);
  const double before = t.time;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [] })"));
  world.Step();
  EXPECT_DOUBLE_EQ(t.timeSinceLevelLoad, TestWorld::kDt);
  EXPECT_DOUBLE_EQ(t.time, before + TestWorld::kDt);
}

TEST(RandomSource, SeededRepeatableAndBothEndsIncluded) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs) << "another seed, another sequence";

  std::set<int> seen;
  Random r(1);
  for (int i = 0; i < 400; ++i) {
    const int x = r.Range(3, -1);  // either order
    ASSERT_GE(x, -1);
    ASSERT_LE(x, 3);
    seen.insert(x);
    const float f = r.Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
    const int idx = r.Index(3);
    ASSERT_GE(idx, 0);
    ASSERT_LT(idx, 3);
  }
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Index(0), 0);

  // The engine's source follows the seed it was made with.
  TestWorld w1(42), w2(42);
  EXPECT_EQ(w1.engine().random().Next(), w2.engine().random().Next());
}

}  // namespace
}  // namespace nw
