#pragma once
// A body that moves its object: dynamic (pushed by forces, gravity and contacts, written back to
// the transform after every step) or kinematic (follows its transform and pushes dynamic bodies).
// Writing the transform of a dynamic body teleports it and keeps its velocity.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace nw {

struct BodyState;

class Rigidbody : public Component, public TransformObserver {
  NW_COMPONENT(Rigidbody)

 public:
  static void Describe(TypeBuilder<Rigidbody>& t);
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  // Metres per second; radians per second about each world axis.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Wakes a body that came to rest.
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

  BodyState& state() const { return *state_; }

 private:
  void Rebuild();
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  std::unique_ptr<BodyState> state_;
};

}  // namespace nw
