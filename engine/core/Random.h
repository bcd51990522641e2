#pragma once
// The one seedable random source of the engine (xoshiro256**), so that a run with the same seed
// and inputs repeats exactly. Ranges include both ends.
#include <cstdint>

#include "engine/core/Math.h"

namespace nw {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // A whole number from a to b, both included (a and b may come in either order).
  int Range(int a, int b);
  // A real number from a to b, both included.
  float Range(float a, float b);
  // A real number from 0 to 1, both included.
  float Value();
  // An index into a list of `count` elements (0 when count <= 0).
  int Index(int count);
  Quat Rotation();

 private:
  uint64_t s_[4];
};

}  // namespace nw
