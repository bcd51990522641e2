#pragma once
// Comparisons the engine's tests share.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace nw {

inline void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace nw
