#pragma once
// Signed distances of the shapes a figure is modelled from (negative inside, metres), and their
// smooth union: a body is a handful of rounded cones and ellipsoids melted together.
#include <glm/glm.hpp>

namespace nightwake::figuregen {

using glm::vec3;

enum class ShapeKind { RoundCone, Ellipsoid };

struct Shape {
  ShapeKind kind = ShapeKind::Ellipsoid;
  vec3 a{0.0f}, b{0.0f};  // round cone: the two ends; ellipsoid: a the centre, b the radii
  float ra = 0, rb = 0;   // round cone: the radius at a and at b
};

Shape RoundCone(vec3 a, vec3 b, float ra, float rb);
Shape Ellipsoid(vec3 centre, vec3 radii);

float Distance(const Shape& s, vec3 p);
// The union of two distances blended over `k` metres (0: the plain union).
float SmoothUnion(float d1, float d2, float k);
// `d1` with the shape of `d2` cut away, the edge rounded over `k` metres.
float SmoothSubtract(float d1, float d2, float k);
// A smooth, repeatable noise in -1..1 of period about 1/frequency.
float Noise(vec3 p, float frequency, unsigned seed);

}  // namespace nightwake::figuregen
