#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace nw {

namespace {

// Simulation pairs follow the broadphase groups, the layer collision matrix, and never join two
// colliders of one body.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const Collider* a = PhysicsWorld::Impl::ColliderOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Collider* b = PhysicsWorld::Impl::ColliderOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->state().body && a->state().body == b->state().body) return false;
    return world.LayersTouch(*a, *b);
  }
  const PhysicsWorld::Impl& world;
};

Vec3 ScaleOf(const Transform& t) { return glm::abs(t.lossyScale()); }

// Objects joining between steps that make rebuilding the broadphase's trees worth it.
constexpr size_t kBalanceBatch = 512;

size_t& ColliderPlace(Collider& c) { return c.state().index; }
size_t& TriggerPlace(Collider& c) { return c.state().triggerIndex; }
size_t& MoverPlace(Collider& c) { return c.state().moverIndex; }
size_t& BodyPlace(Rigidbody& b) { return b.state().index; }
size_t& DynamicPlace(Rigidbody& b) { return b.state().dynamicIndex; }

void ListAsDynamic(std::vector<Rigidbody*>& list, Rigidbody& b, bool dynamic) {
  BodyState& bs = b.state();
  if (dynamic == bs.listedAsDynamic) return;
  if (dynamic) Enlist(list, b, DynamicPlace);
  else Delist(list, b, DynamicPlace);
  bs.listedAsDynamic = dynamic;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  SetGravity(gravity_);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(Engine& engine) { return engine.Get<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (Rigidbody* b : impl_->bodies) impl_->ApplyBodySettings(*b);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::FixedStep(double dt) {
  Impl& w = *impl_;
  w.Sync();
  // One Bullet step per fixed step, so the game's fixed rate is the simulation's.
  w.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  w.WriteBack();
  w.Sync();
  w.DeliverContacts();
  w.DeliverTriggers();
  // A level's objects enter the broadphase one at a time, which leaves its trees deep and
  // lopsided: taking ten thousand of them out again would cost several times what it should.
  // Once a large batch has settled (Bullet moves what stays put to a tree of its own within two
  // steps) the trees are rebuilt balanced, once.
  if (w.joinedSinceBalance >= kBalanceBatch && ++w.stepsSinceJoin > 2) {
    w.broadphase.optimize();
    w.joinedSinceBalance = 0;
  }
}

// ---- Impl ------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), filter(std::make_unique<PairFilter>(*this)) {
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  // Same scene, same inputs, same result: no random ordering in the solver.
  world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Scenery never moves by itself: a static collider's bounds are brought up to date when its
  // transform changes (Sync), not recomputed for all two thousand of them every step.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Components normally leave first; whatever is left must not point into a dead world.
  for (Collider* c : std::vector<Collider*>(colliders)) RemoveCollider(*c, false);
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) RemoveBody(*b);
}

bool PhysicsWorld::Impl::Live(const Collider* c) {
  return c && c->state().registered && c->isActiveAndEnabled() && c->gameObject().live();
}

bool PhysicsWorld::Impl::QuerySees(const Collider* c, uint32_t mask, bool hitTriggers) {
  if (!Live(c)) return false;
  if (c->isTrigger() && !hitTriggers) return false;
  const int layer = c->gameObject().layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

bool PhysicsWorld::Impl::LayersTouch(const Collider& a, const Collider& b) const {
  return owner.matrix_.Collides(a.gameObject().layer(), b.gameObject().layer());
}

bool PhysicsWorld::Impl::Moves(const Collider& c) {
  return c.state().body != nullptr || c.state().isController;
}

bool PhysicsWorld::Impl::IsDynamic(const Collider& c) {
  return c.state().body && !c.state().body->isKinematic();
}

btTransform PhysicsWorld::Impl::PoseOf(const Collider& c) const {
  const Transform& t = c.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  ColliderState& st = c.state();
  if (st.registered) return;
  st.world = &owner;
  st.registered = true;
  st.seq = nextSeq++;
  ListCollider(c);
  c.transform().AddObserver(&c);
  BuildCollider(c, true);
  Relist(c);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c, bool sendExits) {
  ColliderState& st = c.state();
  if (!st.registered) return;
  st.registered = false;
  c.transform().RemoveObserver(&c);
  UnlistCollider(c);
  if (st.dirty) std::erase(dirtyColliders, &c);
  st.dirty = false;
  if (st.object) {
    if (st.object->getBroadphaseHandle()) world.removeCollisionObject(st.object.get());
    st.object.reset();
  }
  if (st.primary && st.body) {
    // The body gives the shape back before the shape goes.
    st.body->state().primary = nullptr;
    st.primary = false;
    ApplyBodySettings(*st.body);
  }
  st.primary = false;
  st.shape.reset();
  SetBody(c, nullptr);
  EndPairsOf(c, sendExits);
}

void PhysicsWorld::Impl::ListCollider(Collider& c) { Enlist(colliders, c, ColliderPlace); }

void PhysicsWorld::Impl::UnlistCollider(Collider& c) {
  Delist(colliders, c, ColliderPlace);
  Relist(c);
}

void PhysicsWorld::Impl::SetBody(Collider& c, Rigidbody* body) {
  ColliderState& st = c.state();
  if (st.body == body) return;
  if (st.body) std::erase(st.body->state().riders, &c);
  st.body = body;
  if (body) body->state().riders.push_back(&c);
}

void PhysicsWorld::Impl::Relist(Collider& c) {
  ColliderState& st = c.state();
  const bool trigger = st.registered && c.isTrigger();
  if (trigger != st.listedAsTrigger) {
    if (st.listedAsTrigger) Delist(triggers, c, TriggerPlace);
    else Enlist(triggers, c, TriggerPlace);
    st.listedAsTrigger = trigger;
  }
  const bool mover = st.registered && Moves(c);
  if (mover != st.listedAsMover) {
    if (st.listedAsMover) Delist(movers, c, MoverPlace);
    else Enlist(movers, c, MoverPlace);
    st.listedAsMover = mover;
  }
}

void PhysicsWorld::Impl::RebuildCollider(Collider& c) {
  BuildCollider(c);
  Relist(c);
}

void PhysicsWorld::Impl::BuildCollider(Collider& c, bool mayWait) {
  ColliderState& st = c.state();
  if (!st.registered) return;
  st.awaitingBody = false;
  if (st.object) {
    if (st.object->getBroadphaseHandle()) world.removeCollisionObject(st.object.get());
    st.object.reset();
  }
  Rigidbody* oldBody = st.primary ? st.body : nullptr;
  if (oldBody) {
    oldBody->state().primary = nullptr;
    st.primary = false;
    ApplyBodySettings(*oldBody);
  }
  st.builtScale = ScaleOf(c.transform());
  st.shape = c.BuildShape(st.builtScale);
  SetBody(c, nullptr);
  if (!st.shape) {
    Log::Warning("Collider on '" + c.gameObject().path() + "' has no shape to collide with");
    return;
  }
  if (!st.isController) {
    Rigidbody* b = c.GetComponentInParent<Rigidbody>(true);
    if (b && b->state().registered) {
      SetBody(c, b);
    } else if (b && mayWait && b->isActiveAndEnabled()) {
      // Its enable hook comes later in this pass and rebuilds every collider below it; should
      // it not come, the next sync builds this one as it stands.
      st.awaitingBody = true;
      MarkDirty(c);
      return;
    }
  }
  if (st.body && !c.isTrigger() && &st.body->gameObject() == &c.gameObject() &&
      st.body->state().primary == nullptr) {
    st.primary = true;
    st.body->state().primary = &c;
    ApplyBodySettings(*st.body);
    return;
  }
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(st.shape.get());
  o->setUserPointer(&c);
  o->setWorldTransform(PoseOf(c));
  const bool rides = st.body || st.isController;
  int flags = rides ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  int group = rides ? groups::kKinematic : groups::kStatic;
  int mask = groups::kDynamic;
  if (c.isTrigger()) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    group = groups::kTrigger;
    mask = 0;
  }
  o->setCollisionFlags(flags);
  // Scenery sleeps, so the step does not refresh its bounds (Sync does when it moves); bodies
  // still collide with it, and queries ignore sleep.
  o->setActivationState(rides ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world.addCollisionObject(o.get(), group, mask);
  st.object = std::move(o);
  ++joinedSinceBalance;
  stepsSinceJoin = 0;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& b) {
  BodyState& bs = b.state();
  if (bs.registered) return;
  bs.world = &owner;
  bs.registered = true;
  Enlist(bodies, b, BodyPlace);
  b.transform().AddObserver(&b);
  bs.empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, bs.empty.get());
  bs.body = std::make_unique<btRigidBody>(info);
  // Colliders below it now move with it (rebuilt in the order they joined, as ever); the body
  // enters the world once, with the first solid one's shape, or empty after them.
  std::vector<Collider*> below;
  for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->state().registered) below.push_back(c);
  std::sort(below.begin(), below.end(),
            [](const Collider* x, const Collider* y) { return x->state().seq < y->state().seq; });
  for (Collider* c : below) RebuildCollider(*c);
  if (!bs.inWorld) ApplyBodySettings(b);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& b) {
  BodyState& bs = b.state();
  if (!bs.registered) return;
  bs.registered = false;
  b.transform().RemoveObserver(&b);
  Delist(bodies, b, BodyPlace);
  ListAsDynamic(dynamicBodies, b, false);
  if (bs.dirty) std::erase(dirtyBodies, &b);
  bs.dirty = false;
  if (bs.body && bs.body->getBroadphaseHandle()) world.removeRigidBody(bs.body.get());
  if (bs.primary) {
    bs.primary->state().primary = false;
    bs.primary = nullptr;
  }
  bs.body.reset();
  bs.inWorld = false;
  // Its colliders stay, as scenery or with the next body up.
  for (Collider* c : std::vector<Collider*>(bs.riders)) RebuildCollider(*c);
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& b) {
  if (!b.state().registered) return;
  ApplyBodySettings(b);
  // Kinematic and dynamic riders differ in their broadphase group.
  for (Collider* c : std::vector<Collider*>(b.state().riders))
    if (!c->state().primary) RebuildCollider(*c);
}

void PhysicsWorld::Impl::ApplyBodySettings(Rigidbody& b) {
  BodyState& bs = b.state();
  btRigidBody* rb = bs.body.get();
  if (!rb) return;
  if (rb->getBroadphaseHandle()) world.removeRigidBody(rb);
  bs.inWorld = false;
  ListAsDynamic(dynamicBodies, b, !b.isKinematic());
  btCollisionShape* shape = bs.primary ? bs.primary->state().shape.get() : bs.empty.get();
  rb->setCollisionShape(shape);
  rb->setUserPointer(bs.primary);
  const bool kinematic = b.isKinematic();
  int flags = rb->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setMassProps(0, btVector3(0, 0, 0));
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (bs.primary) shape->calculateLocalInertia(b.mass(), inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * b.mass());
    rb->setMassProps(b.mass(), inertia);
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0);
  }
  rb->setAngularFactor(b.freezeRotation() ? 0.0f : 1.0f);
  rb->updateInertiaTensor();
  // Drag as a rate: speed falls by e^(-drag) every second.
  rb->setDamping(1.0f - std::exp(-b.drag()), 1.0f - std::exp(-b.angularDrag()));
  if (b.useGravity()) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(owner.gravity()));
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  if (b.collisionDetectionMode() != CollisionDetectionMode::Discrete && bs.primary) {
    btVector3 c;
    btScalar r;
    shape->getBoundingSphere(c, r);
    rb->setCcdMotionThreshold(r * 0.5f);
    rb->setCcdSweptSphereRadius(r * 0.5f);
  } else {
    rb->setCcdMotionThreshold(0);
  }
  PlaceBody(b, true);
  const int group = kinematic ? groups::kKinematic : groups::kDynamic;
  int mask = kinematic ? groups::kDynamic : (groups::kStatic | groups::kDynamic | groups::kKinematic);
  if (!bs.primary) mask = 0;  // nothing to touch with
  world.addRigidBody(rb, group, mask);
  bs.inWorld = true;
  ++joinedSinceBalance;
  stepsSinceJoin = 0;
}

void PhysicsWorld::Impl::PlaceBody(Rigidbody& b, bool teleport) {
  BodyState& bs = b.state();
  btRigidBody* rb = bs.body.get();
  if (!rb) return;
  btTransform pose = bs.primary ? PoseOf(*bs.primary)
                                : btTransform(ToBt(b.transform().rotation()), ToBt(b.transform().position()));
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  if (teleport && !b.isKinematic()) rb->activate(true);
  if (rb->getBroadphaseHandle()) world.updateSingleAabb(rb);
}

void PhysicsWorld::Impl::MarkDirty(Collider& c) {
  ColliderState& st = c.state();
  if (st.dirty) return;
  st.dirty = true;
  dirtyColliders.push_back(&c);
}

void PhysicsWorld::Impl::MarkDirty(Rigidbody& b) {
  BodyState& bs = b.state();
  if (bs.dirty) return;
  bs.dirty = true;
  dirtyBodies.push_back(&b);
}

void PhysicsWorld::Impl::Sync() {
  while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
    std::vector<Collider*> cs;
    cs.swap(dirtyColliders);
    for (Collider* c : cs) {
      ColliderState& st = c->state();
      st.dirty = false;
      if (!st.registered) continue;
      if (st.awaitingBody) {
        RebuildCollider(*c);
        continue;
      }
      const Vec3 scale = ScaleOf(c->transform());
      if (glm::any(glm::greaterThan(glm::abs(scale - st.builtScale), Vec3(1e-5f)))) {
        RebuildCollider(*c);
      } else if (st.primary && st.body) {
        MarkDirty(*st.body);
      } else if (st.object) {
        st.object->setWorldTransform(PoseOf(*c));
        world.updateSingleAabb(st.object.get());
      }
    }
    std::vector<Rigidbody*> bs;
    bs.swap(dirtyBodies);
    for (Rigidbody* b : bs) {
      b->state().dirty = false;
      if (b->state().registered) PlaceBody(*b, true);
    }
  }
}

void PhysicsWorld::Impl::WriteBack() {
  writingBack = true;
  for (Rigidbody* b : dynamicBodies) {
    BodyState& bs = b->state();
    btRigidBody* rb = bs.body.get();
    if (!rb->isActive()) continue;
    const btTransform& pose = rb->getWorldTransform();
    const Quat q = ToQuat(pose.getRotation());
    Vec3 offset(0.0f);
    if (bs.primary) offset = q * (bs.primary->center() * b->transform().lossyScale());
    b->transform().SetPositionAndRotation(ToVec(pose.getOrigin()) - offset, q);
  }
  writingBack = false;
}

}  // namespace nw
