#pragma once
// Exact overlap of two primitive shapes (ball, box, capsule) without Bullet's general contact
// machinery. Trigger volumes are tested against what moves through them every physics step;
// for these shapes a closed-form test answers the same question at a fraction of the cost.
// Private to the physics module.
#include <optional>

#include "engine/core/Math.h"

class btCollisionObject;

namespace nw {

class Collider;
class PhysicsWorld;

// Whether the two objects' shapes touch or overlap (separation <= 0), or nothing when the pair
// of shapes is not one of those handled here (the caller asks Bullet instead).
std::optional<bool> PrimitivesOverlap(const btCollisionObject& a, const btCollisionObject& b);

// How far at least an upright capsule (its centre at `from`, `halfHeight` the half length of its
// straight part) swept along `motion` stays from the box between `boxMin` and `boxMax`, less its
// radius: above zero, the sweep cannot touch the box. Exact for level and for vertical sweeps.
// The character's sweeps skip, by their bounds, neighbours they cannot reach before asking
// Bullet's general cast about the rest.
float SweptCapsuleClearance(Vec3 from, Vec3 motion, float halfHeight, float radius, Vec3 boxMin,
                            Vec3 boxMax);

// For the physics tests, two colliders as they stand in the world (neither the shape of a body):
// the answer above, and the deepest separation Bullet's general contact test reports for the
// pair (nothing when it reports no contact point).
std::optional<bool> FastOverlapOf(PhysicsWorld& world, const Collider& a, const Collider& b);
std::optional<float> DeepestSeparationThroughBullet(PhysicsWorld& world, const Collider& a,
                                                    const Collider& b);

}  // namespace nw
