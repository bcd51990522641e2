#pragma once
// The base of every collision shape on an object. A collider follows its transform (children of
// moving parents included) for the very next query, without waiting for a physics step. A
// collider under an enabled Rigidbody (on its object or a parent) moves with that body; the first
// solid collider on the body's own object is the body's shape, the others ride along.
//
// Changes to the trigger flag, the centre or the shape's size go through the setters so the
// world rebuilds the shape; the enabled flag is the component's own.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"

class btCollisionShape;

namespace nw {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

class Collider : public Component, public TransformObserver {
  NW_COMPONENT(Collider)

 public:
  static void Describe(TypeBuilder<Collider>& t);
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  // The enabled body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider; empty at its position while it is not in the world.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

  // For the physics world: a Bullet shape of the collider at `scale` (the transform's lossy
  // scale), centred on the collider's centre.
  virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const = 0;
  ColliderState& state() const { return *state_; }

 protected:
  // Called by the setters of derived shapes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  std::unique_ptr<ColliderState> state_;
};

}  // namespace nw
