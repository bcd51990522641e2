/*
 * Ties a component to the physics world through its shared state record. OnEnable hands the
 * collider to the engine's world and OnDisable takes it out; between the two, setters rebuild the
 * shape and transform changes mark it dirty. bounds() calls Sync before it reads a box, so pending
 * moves show up in the answer.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Rigidbody.h"

namespace nw {

NW_REGISTER_COMPONENT(Collider)

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Summary("The base of every collision shape on an object.");
  t.Field("isTrigger", &Collider::isTrigger_)
      .Means("a volume that reports who enters instead of stopping them")
      .Field("center", &Collider::center_)
      .Means("the shape's centre in the object's space");
}

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  // Normally OnDisable already left the world; a collider torn down without it sends no hooks.
  if (state_->world) state_->world->impl().RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Outside the world only the stored fields change.
  if (state_->world && state_->registered) state_->world->impl().RebuildCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once registered, the body recorded in the state is the answer. Before that the parents are
  // searched, and a body found there that is inactive or disabled gives null.
  if (state_->registered) return state_->body;
  Rigidbody* b = GetComponentInParent<Rigidbody>(true);
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

Bounds Collider::bounds() const {
  Bounds b;
  b.min = b.max = transform().position();
  if (!state_->registered || !state_->world) return b;
  state_->world->impl().Sync();
  const btCollisionObject* o = state_->object.get();
  // A collider with no collision object of its own is represented by its body's, so the box comes
  // from that object's shape and transform.
  if (!o && state_->body) o = state_->body->state().body.get();
  if (!o || !o->getCollisionShape()) return b;
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  b.min = ToVec(lo);
  b.max = ToVec(hi);
  return b;
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (state_->world) state_->world->impl().RemoveCollider(*this);
}

void Collider::OnTransformChanged() {
  if (!state_->world || !state_->registered) return;
  // The step writing a body back to its object moves the body's own shape already.
  if (state_->primary && state_->world->impl().writingBack) return;
  state_->world->impl().MarkDirty(*this);
}

}  // namespace nw
