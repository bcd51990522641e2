/*
 * Derives all its noise from one integer hash of lattice points, with no tables or stored state,
 * so equal arguments give equal results. ValueNoise blends the hashes of the four corners around a
 * point and Fbm sums it at rising frequencies, while Cells uses two hashes to place a point inside
 * each cell. Indices are wrapped before hashing, which makes opposite edges meet.
 */
#include "tools/texgen/Noise.h"

#include <algorithm>
#include <cmath>

namespace nightwake::texgen {

namespace {
// The remainder of a negative number is negative in C++, hence the second step: -1 with period 4
// gives 3.
int Wrap(int i, int period) { return ((i % period) + period) % period; }
// The slope is zero at 0 and 1, which hides creases at cell borders.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the result cannot round up to 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float ValueNoise(float u, float v, int period, uint32_t seed) { return ValueNoise(u, v, period, period, seed); }

float ValueNoise(float u, float v, int periodU, int periodV, uint32_t seed) {
  const float x = u * static_cast<float>(periodU), y = v * static_cast<float>(periodV);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int dx, int dy) { return Hash(Wrap(x0 + dx, periodU), Wrap(y0 + dy, periodV), seed); };
  const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
  const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
  return a + (b - a) * fy;
}

float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(u, v, period << o, seed + static_cast<uint32_t>(o) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
  }
  // Three octaves weigh 0.875 together, and dividing restores the range. At least one octave is
  // needed, or this is zero over zero.
  return sum / total;
}

float Cells(float u, float v, int period, uint32_t seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  float best = 2.0f;
  // Points outside these nine cells are at least one cell away, so the final cap at 1 hides none.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int gx = cx + dx, gy = cy + dy;
      // Only the hash takes the wrapped index; the position keeps the unwrapped one, so distances
      // stay right across an edge.
      const float px = static_cast<float>(gx) + Hash(Wrap(gx, period), Wrap(gy, period), seed);
      const float py = static_cast<float>(gy) + Hash(Wrap(gx, period), Wrap(gy, period), seed + 7u);
      best = std::min(best, std::hypot(px - x, py - y));
    }
  return std::min(best, 1.0f);
}

}  // namespace nightwake::texgen
