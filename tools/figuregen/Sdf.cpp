/*
 * Measures how far a point is from a rounded cone or an ellipsoid, joins or cuts such distances
 * with soft edges, and supplies repeatable noise. The functions are pure and keep no state, so
 * they can be called in any order.
 */
#include "tools/figuregen/Sdf.h"

#include <algorithm>
#include <cmath>

namespace nightwake::figuregen {

Shape RoundCone(vec3 a, vec3 b, float ra, float rb) { return {ShapeKind::RoundCone, a, b, ra, rb}; }
Shape Ellipsoid(vec3 centre, vec3 radii) { return {ShapeKind::Ellipsoid, centre, radii, 0, 0}; }

float Distance(const Shape& s, vec3 p) {
  if (s.kind == ShapeKind::Ellipsoid) {
    // The bound of a scaled sphere: exact on the surface, close enough near it.
    const vec3 q = (p - s.a) / s.b;
    // k0 is 1 on the surface and less inside, which gives the sign; k1 turns the scaled length
    // back into metres. For radii of 0.1 and a point 0.2 from the centre, 2 * (2 - 1) / 20 = 0.1.
    const float k0 = glm::length(q);
    const float k1 = glm::length(q / s.b);
    // At the very centre the formula would be 0 / 0, so the smallest radius stands for the depth.
    return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(s.b.x, std::min(s.b.y, s.b.z));
  }
  // A capsule whose radius runs from ra to rb along its axis.
  const vec3 ab = s.b - s.a;
  const float len2 = glm::dot(ab, ab);
  // Clamping rounds off the ends. If both ends coincide, t stays 0 and the shape is a sphere of
  // radius ra.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - s.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (s.a + ab * t)) - (s.ra + (s.rb - s.ra) * t);
}

float SmoothUnion(float d1, float d2, float k) {
  if (k <= 0) return std::min(d1, d2);
  // Beyond a difference of k the nearer distance wins unchanged. Where both are equal the result
  // drops by k / 4: two distances of 0.02 with k = 0.08 give 0, so the surface swells at the seam.
  const float h = std::clamp(0.5f + 0.5f * (d2 - d1) / k, 0.0f, 1.0f);
  return d2 + (d1 - d2) * h - k * h * (1.0f - h);
}

// Cutting is the union turned inside out: with k = 0 this is max(d1, -d2).
float SmoothSubtract(float d1, float d2, float k) { return -SmoothUnion(-d1, d2, k); }

namespace {
// Unsigned arithmetic wraps, so negative grid points are fine. The low 16 bits, 0 to 65535, map
// onto -1 to 1.
float Hash(int x, int y, int z, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               static_cast<unsigned>(z) * 2147483647u + seed * 144665u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}
// Flat at 0 and at 1, so the noise has no creases where grid cells meet.
float Fade(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float Noise(vec3 p, float frequency, unsigned seed) {
  const vec3 q = p * frequency;
  // Floor, not a cast, keeps the fraction positive: -0.3 lies in cell -1 at 0.7.
  const vec3 f = glm::floor(q);
  const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
  const vec3 t(Fade(q.x - f.x), Fade(q.y - f.y), Fade(q.z - f.z));
  auto lerp = [](float a, float b, float w) { return a + (b - a) * w; };
  float c[2][2];
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) c[j][k] = lerp(Hash(x, y + j, z + k, seed), Hash(x + 1, y + j, z + k, seed), t.x);
  return lerp(lerp(c[0][0], c[1][0], t.y), lerp(c[0][1], c[1][1], t.y), t.z);
}

}  // namespace nightwake::figuregen
