/*
 * Keeps the settings of a Bullet body and passes forces, velocities and wake-ups on to it. The
 * Bullet body itself lives in the shared BodyState, which the physics world's implementation also
 * works on through AddBody, RebuildBody and RemoveBody. Setters store their value first and then
 * rebuild, so the world reads the new settings. Forces and velocities go straight to the live body
 * and do nothing while there is none, so they have no effect before the component is enabled in a
 * world.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"

namespace nw {

NW_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Summary(
      "A body that moves its object: dynamic (pushed by forces, gravity and contacts, written back to the "
      "transform after every step) or kinematic (follows its transform and pushes dynamic bodies).");
  t.Field("mass", &Rigidbody::mass_)
      .Means("kilograms").Range(0.0001, 100000)
      .Field("drag", &Rigidbody::drag_)
      .Means("slows its movement").Range(0, 1000)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Means("slows its turning").Range(0, 1000)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Means("falls")
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Means("moved by its transform only, pushing others")
      .Field("freezeRotation", &Rigidbody::freezeRotation_)
      .Field("collisionDetectionMode", &Rigidbody::detection_)
      .Op("WakeUp", &Rigidbody::WakeUp)
      .Op("SetIsKinematic", &Rigidbody::SetIsKinematic)
      .Op("SetUseGravity", &Rigidbody::SetUseGravity);
}

// The state exists from construction on, so the other methods test its world and body but never
// state_ itself.
Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
  if (state_->world) state_->world->impl().RemoveBody(*this);
}

// Does nothing until the body is registered; a setting changed before then just stays in its
// field.
void Rigidbody::Rebuild() {
  if (state_->world && state_->registered) state_->world->impl().RebuildBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Kept above zero because Bullet treats a mass of zero as a static body.
  mass_ = std::max(mass, 1e-7f);
  Rebuild();
}
void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  Rebuild();
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  Rebuild();
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Rebuild();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  // An unchanged value skips the rebuild.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Rebuild();
}
void Rigidbody::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  Rebuild();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  detection_ = mode;
  Rebuild();
}

Vec3 Rigidbody::velocity() const {
  return state_->body ? ToVec(state_->body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (!state_->body || isKinematic_) return;
  state_->body->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so without this the new velocity would have no effect on
  // one at rest.
  state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return state_->body ? ToVec(state_->body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!state_->body || isKinematic_) return;
  state_->body->setAngularVelocity(ToBt(w));
  state_->body->activate(true);
}

// Force and Acceleration add up until Bullet's next step, while the other two change the velocity
// at once. With mass 2 and a force of 10, Force accelerates by 5, Acceleration by 10, Impulse adds
// 5 to the velocity and VelocityChange adds 10.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = state_->body.get();
  if (!b || isKinematic_) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
  AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  btRigidBody* b = state_->body.get();
  if (!b || isKinematic_) return;
  // Bullet wants the offset from the centre of mass in world axes, not the point itself. An arm of
  // (1,0,0) with a force of (0,0,10) also gives a torque of (0,-10,0).
  const btVector3 arm = ToBt(position) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: b->applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(force * mass_), arm); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = state_->body.get();
  if (!b || isKinematic_) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    // Mass-free modes change the spin directly, whatever the inertia.
    case ForceMode::Acceleration:
      // Inverting the inverse tensor gives the inertia, which cancels the division Bullet does
      // when it steps: about an axis with inertia 4, a value of 3 becomes torque 12 and turns at
      // 12 / 4 = 3.
      b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::WakeUp() {
  if (state_->body) state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A body that is merely about to fall asleep has another activation state and still counts as
  // awake.
  return state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (state_->world) state_->world->impl().RemoveBody(*this);
}

void Rigidbody::OnTransformChanged() {
  // The world's own write-back after a step also lands here; marking the body dirty then would
  // treat simulated motion as a teleport.
  if (!state_->world || !state_->registered || state_->world->impl().writingBack) return;
  state_->world->impl().MarkDirty(*this);
}

}  // namespace nw
