#pragma once
// The collision world of the running game, on Bullet. Every fixed step it brings the colliders up
// to their transforms, steps the bodies, writes the dynamic ones back to their objects and then
// delivers the contact hooks: collision enter / stay / exit for touching pairs with at least one
// dynamic body, trigger enter / stay / exit for a trigger volume against any collider when one of
// the two is on a body or is the character capsule. Hooks go to the components, active and
// enabled, of each collider's object and of its body's object.
//
// Queries use the colliders where their transforms stand now, with no step needed. They ignore
// trigger volumes unless `hitTriggers` is set, and never see disabled colliders or colliders of
// inactive objects. A collider that is disabled, deactivated or destroyed sends the exit hooks of
// every pair it was in at once.
#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Ray.h"

namespace nw {

class Engine;
class Collider;
class Rigidbody;
class CharacterController;

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  static PhysicsWorld* Of(Engine& engine);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  LayerCollisionMatrix& layerCollisions() { return matrix_; }
  const LayerCollisionMatrix& layerCollisions() const { return matrix_; }

  // The nearest hit along the ray within `maxDistance`.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
               uint32_t layerMask = layers::kDefaultRaycastLayers, bool hitTriggers = false);
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
               uint32_t layerMask = layers::kDefaultRaycastLayers, bool hitTriggers = false) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
  }
  // Every collider the ray crosses, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e30f,
                                     uint32_t layerMask = layers::kDefaultRaycastLayers,
                                     bool hitTriggers = false);
  // Whether any collider overlaps the sphere / every such collider, in the order they joined.
  bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = layers::kDefaultRaycastLayers,
                   bool hitTriggers = false);
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                       uint32_t layerMask = layers::kAllLayers,
                                       bool hitTriggers = false);

  void FixedStep(double dt) override;
  // Brings moved colliders and bodies up to their transforms (the queries do it themselves).
  void SyncTransforms();

  // Bookkeeping for the components; not for game code.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine& engine_;
  Vec3 gravity_{0, -9.81f, 0};
  LayerCollisionMatrix matrix_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace nw
