#pragma once
// Noise that wraps: every function here repeats exactly over the unit square, so a texture made
// from it tiles without a seam. Coordinates u, v are in [0, 1); `period` is how many lattice
// cells fit across the square.
#include <cstdint>

namespace nightwake::texgen {

// A number in [0, 1) for a lattice point, the same on every run and machine.
float Hash(int x, int y, uint32_t seed);

// Smooth value noise in [0, 1) with `period` cells across the square.
float ValueNoise(float u, float v, int period, uint32_t seed);
// The same with its own number of cells along u and along v (grain, brushed streaks).
float ValueNoise(float u, float v, int periodU, int periodV, uint32_t seed);

// Octaves of value noise, each twice as fine and half as strong; about [0, 1).
float Fbm(float u, float v, int period, int octaves, uint32_t seed);

// Distance in [0, 1] from (u, v) to the nearest of `period` x `period` jittered cell points
// (worn, cellular patterns: stains, stone).
float Cells(float u, float v, int period, uint32_t seed);

}  // namespace nightwake::texgen
