#pragma once
// The ray casts as Bullet's own ray test answers them: every collider whose bounds the ray
// crosses, each through Bullet's general convex (or mesh) ray test. PhysicsWorld::Raycast and
// RaycastAll answer boxes and balls with exact tests of their own while they walk the broadphase
// tree, nearest branch first; these are what those must agree with, kept so the physics tests can
// hold them to it. Same arguments and results as the PhysicsWorld casts.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace nw {

class PhysicsWorld;

bool RaycastThroughBullet(PhysicsWorld& world, Vec3 origin, Vec3 direction, RaycastHit& hit,
                          float maxDistance, uint32_t layerMask, bool hitTriggers);
std::vector<RaycastHit> RaycastAllThroughBullet(PhysicsWorld& world, Vec3 origin, Vec3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                bool hitTriggers);

}  // namespace nw
