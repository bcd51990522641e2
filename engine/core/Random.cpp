/*
 * Produces repeatable random numbers from four words of state. Every draw goes through Next, so an
 * added or dropped draw shifts all later results.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <utility>

namespace nw {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// SplitMix advances seed through its reference, so the four words differ and cannot all be zero, a
// state Next would never leave.
void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  // Widened to 64 bits because b - a can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps reaches 1.0 exactly.
  return static_cast<float>(static_cast<double>(Next() >> 40) / 16777215.0);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

// An empty list also gives 0, so callers must check for that themselves.
int Random::Index(int count) { return count <= 0 ? 0 : Range(0, count - 1); }

Quat Random::Rotation() {
  // Uniform over the sphere of unit quaternions (Shoemake).
  const double u1 = Value(), u2 = Value() * 2 * M_PI, u3 = Value() * 2 * M_PI;
  const double a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(Quat(static_cast<float>(a * std::cos(u2)), static_cast<float>(a * std::sin(u2)),
                             static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3))));
}

}  // namespace nw
