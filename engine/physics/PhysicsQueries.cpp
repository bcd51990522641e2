// Sphere queries, and the contact and trigger passes that follow each step.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"

namespace nw {

namespace {

using Impl = PhysicsWorld::Impl;

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* s, uint32_t m, bool t) : self(s), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return o != self && Impl::QuerySees(Impl::ColliderOf(o), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* o =
        w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = Impl::ColliderOf(o);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const btCollisionObject* self;
  uint32_t mask;
  bool triggers;
  std::vector<Collider*> found;
};

std::vector<Collider*> Overlap(Impl& w, Vec3 center, float radius, uint32_t mask, bool triggers) {
  if (!(radius >= 0)) return {};
  w.Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector oc(&probe, mask, triggers);
  w.world.contactTest(&probe, oc);
  std::sort(oc.found.begin(), oc.found.end(),
            [](const Collider* a, const Collider* b) { return a->state().seq < b->state().seq; });
  return oc.found;
}

// Hooks go to the collider's object and, when it differs, to its body's object; only to
// components that are active and enabled and have the hook.
template <class F>
void Send(Collider& self, uint32_t hook, F&& fn) {
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (Rigidbody* b = self.state().body; b && &b->gameObject() != targets[0])
    targets[1] = &b->gameObject();
  for (GameObject* g : targets) {
    if (!g) continue;
    // Most volumes have nobody listening on one side (scenery, the player's capsule): no list.
    if (std::none_of(g->components().begin(), g->components().end(),
                     [hook](const auto& c) { return (c->type().hooks & hook) != 0; }))
      continue;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : g->components())
      if (c->type().hooks & hook) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
      Component* c = r.get();
      if (c && c->isActiveAndEnabled() && c->gameObject().live()) {
        LogScope at(g);
        fn(*c);
      }
    }
  }
}

enum class Phase { Enter, Stay, Exit };

void SendTrigger(Phase phase, Collider& self, Collider& other) {
  Send(self, hooks::kTrigger, [&](Component& c) {
    switch (phase) {
      case Phase::Enter: c.OnTriggerEnter(other); break;
      case Phase::Stay: c.OnTriggerStay(other); break;
      case Phase::Exit: c.OnTriggerExit(other); break;
    }
  });
}

void SendCollision(Phase phase, Collider& self, const Collision& col) {
  Send(self, hooks::kCollision, [&](Component& c) {
    switch (phase) {
      case Phase::Enter: c.OnCollisionEnter(col); break;
      case Phase::Stay: c.OnCollisionStay(col); break;
      case Phase::Exit: c.OnCollisionExit(col); break;
    }
  });
}

Collision Describe(Collider& self, Collider& other, std::vector<ContactPoint> contacts, Vec3 impulse) {
  Collision col;
  col.collider = &other;
  col.gameObject = &other.gameObject();
  col.transform = &other.gameObject().transform();
  col.rigidbody = other.state().body;
  const Vec3 vo = other.state().body ? other.state().body->velocity() : Vec3(0.0f);
  const Vec3 vs = self.state().body ? self.state().body->velocity() : Vec3(0.0f);
  col.relativeVelocity = vo - vs;
  col.impulse = impulse;
  col.contacts = std::move(contacts);
  return col;
}

}  // namespace

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers) {
  return !Overlap(*impl_, center, radius, layerMask, hitTriggers).empty();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
  return Overlap(*impl_, center, radius, layerMask, hitTriggers);
}

// ---- Contacts and triggers --------------------------------------------------------------------

namespace {
// Manifolds keep points a little apart; closer than this counts as touching.
constexpr float kTouching = 0.01f;
// Up to this many moving colliders, a still trigger volume tests each of them in turn.
constexpr size_t kFewMovers = 64;

struct TriggerScan : btCollisionWorld::ContactResultCallback {
  TriggerScan(const Impl& w, Collider& t, const btCollisionObject* o) : world(w), trigger(t), self(o) {}
  // Bullet asks this of every neighbour whose bounds meet the trigger's. The cheap checks come
  // first (most neighbours are scenery, which only pairs with a trigger that moves); a pair of
  // primitive shapes is answered here exactly, so only odd shapes reach Bullet's narrowphase.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    Collider* other = Impl::ColliderOf(o);
    if (!other || other == &trigger) return false;
    if (!triggerMoves && !Impl::Moves(*other)) return false;
    if (trigger.state().body && trigger.state().body == other->state().body) return false;
    if (!Impl::Live(other) || !world.LayersTouch(trigger, *other)) return false;
    if (const std::optional<bool> touching = PrimitivesOverlap(*self, *o)) {
      if (*touching) Add(other);
      return false;
    }
    return true;
  }
  void Add(Collider* c) const {
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* o =
        w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    if (Collider* c = Impl::ColliderOf(o)) Add(c);
    return 0;
  }
  const Impl& world;
  Collider& trigger;
  const btCollisionObject* self;
  const bool triggerMoves = Impl::Moves(trigger);
  mutable std::vector<Collider*> found;
};

Impl::PairKey KeyOf(const Collider& a, const Collider& b) {
  return {std::min(a.state().seq, b.state().seq), std::max(a.state().seq, b.state().seq)};
}

bool ByKey(const Impl::Pair& p, const Impl::PairKey& key) { return p.key < key; }

bool StillPaired(const std::vector<Impl::Pair>& pairs, const Impl::PairKey& key) {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key, ByKey);
  return it != pairs.end() && it->key == key;
}

// Whether any component would hear a collision hook of this collider: on its object, or on its
// body's. Most contacts are between crates and the floor that nobody listens to; their contact
// points are never gathered.
bool HearsCollisions(const Collider& c) {
  auto hears = [](const GameObject& g) {
    for (const auto& comp : g.components())
      if (comp->type().hooks & hooks::kCollision) return true;
    return false;
  };
  if (hears(c.gameObject())) return true;
  const Rigidbody* b = c.state().body;
  return b && &b->gameObject() != &c.gameObject() && hears(b->gameObject());
}

// What touches now (sorted by key, one entry a pair) against the pairs of the last step: the
// events to send, in key order, enters and stays first and then the exits. `now` entries carry a
// `key`, an `a` and a `b` (raw colliders, alive for the whole pass).
struct PairEvents {
  std::vector<std::pair<Phase, size_t>> current;  // enter or stay, index into `now`
  std::vector<Impl::Pair> left;                   // pairs of the last step that ended
};

template <class Touch>
PairEvents Compare(const std::vector<Touch>& now, std::vector<Impl::Pair>& pairs) {
  PairEvents events;
  std::vector<Impl::Pair> next;
  next.reserve(now.size());
  size_t old = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    while (old < pairs.size() && pairs[old].key < now[i].key) events.left.push_back(std::move(pairs[old++]));
    if (old < pairs.size() && pairs[old].key == now[i].key) {
      events.current.emplace_back(Phase::Stay, i);
      next.push_back(std::move(pairs[old++]));  // its handles are still good
    } else {
      events.current.emplace_back(Phase::Enter, i);
      next.push_back(Impl::Pair{now[i].key, now[i].a, now[i].b});
    }
  }
  while (old < pairs.size()) events.left.push_back(std::move(pairs[old++]));
  pairs = std::move(next);
  return events;
}

struct Touching {
  Impl::PairKey key;
  Collider* a;
  Collider* b;
  bool heard;
  std::vector<ContactPoint> onA;  // normals towards a; gathered only when heard
  Vec3 impulse{0.0f};
};

// Whether `now`, in any order, holds each of `pairs` (sorted by key) once and nothing else.
bool SamePairs(const std::vector<Touching>& now, const std::vector<Impl::Pair>& pairs) {
  if (now.size() != pairs.size()) return false;
  std::vector<bool> seen(pairs.size(), false);
  for (const Touching& t : now) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), t.key, ByKey);
    if (it == pairs.end() || it->key != t.key) return false;
    const auto i = static_cast<size_t>(it - pairs.begin());
    if (seen[i]) return false;
    seen[i] = true;
  }
  return true;
}

struct Overlapping {
  Impl::PairKey key;
  Collider* a;
  Collider* b;
};
}  // namespace

void PhysicsWorld::Impl::DeliverContacts() {
  std::vector<Touching> now;
  now.reserve(contactPairs.size());
  bool anyHeard = false;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int p = 0;
    while (p < m->getNumContacts() && m->getContactPoint(p).getDistance() > kTouching) ++p;
    if (p == m->getNumContacts()) continue;  // near, not touching
    Collider* c0 = ColliderOf(m->getBody0());
    Collider* c1 = ColliderOf(m->getBody1());
    if (!Live(c0) || !Live(c1) || c0->isTrigger() || c1->isTrigger()) continue;
    if (!IsDynamic(*c0) && !IsDynamic(*c1)) continue;
    if (c0->state().isController || c1->state().isController) continue;  // it has its own hook
    const bool flip = c1->state().seq < c0->state().seq;
    Collider* a = flip ? c1 : c0;
    Collider* b = flip ? c0 : c1;
    Touching t{KeyOf(*a, *b), a, b, HearsCollisions(*a) || HearsCollisions(*b), {}, Vec3(0.0f)};
    for (; t.heard && p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouching) continue;
      // Bullet's normal points from body1 to body0.
      const Vec3 towards0 = ToVec(pt.m_normalWorldOnB);
      const Vec3 towardsA = flip ? -towards0 : towards0;
      const Vec3 point = ToVec(flip ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
      t.onA.push_back({point, towardsA, pt.getDistance(), a, b});
      t.impulse += towardsA * pt.getAppliedImpulse();
    }
    anyHeard |= t.heard;
    now.push_back(std::move(t));
  }
  // Things at rest on one another that nobody listens to: the same pairs as at the last step,
  // and nothing to tell.
  if (!anyHeard && SamePairs(now, contactPairs)) return;
  std::sort(now.begin(), now.end(), [](const Touching& x, const Touching& y) { return x.key < y.key; });
  // A pair with two manifolds (compound shapes) is one contact.
  for (size_t i = 1; i < now.size();) {
    if (now[i].key == now[i - 1].key) {
      for (auto& cp : now[i].onA) now[i - 1].onA.push_back(cp);
      now[i - 1].impulse += now[i].impulse;
      now.erase(now.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  PairEvents events = Compare(now, contactPairs);
  for (auto [phase, i] : events.current) {
    Touching& t = now[i];
    // A hook earlier in this pass may have ended the pair already.
    if (!t.heard || !StillPaired(contactPairs, t.key)) continue;
    std::vector<ContactPoint> onB;
    for (const ContactPoint& cp : t.onA) onB.push_back({cp.point, -cp.normal, cp.separation, t.b, t.a});
    SendCollision(phase, *t.a, Describe(*t.a, *t.b, t.onA, t.impulse));
    if (!StillPaired(contactPairs, t.key)) continue;
    SendCollision(phase, *t.b, Describe(*t.b, *t.a, std::move(onB), -t.impulse));
  }
  for (const Pair& p : events.left) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) continue;
    SendCollision(Phase::Exit, *a, Describe(*a, *b, {}, Vec3(0.0f)));
    if ((a = p.a.get()) && (b = p.b.get())) SendCollision(Phase::Exit, *b, Describe(*b, *a, {}, Vec3(0.0f)));
  }
}

void PhysicsWorld::Impl::DeliverTriggers() {
  std::vector<Overlapping> now;
  for (Collider* c : triggers) {
    if (!Live(c)) continue;
    btCollisionObject* o = c->state().object.get();
    if (!o) continue;
    TriggerScan scan(*this, *c, o);
    if (!scan.triggerMoves && movers.size() <= kFewMovers) {
      // A volume that stays put only pairs with what moves; with a handful of those in the
      // level, asking each beats walking the broadphase through all the scenery around it.
      const btBroadphaseProxy* self = o->getBroadphaseHandle();
      for (Collider* m : movers) {
        btCollisionObject* mo = m->state().object ? m->state().object.get()
                                : m->state().primary ? m->state().body->state().body.get()
                                                     : nullptr;
        btBroadphaseProxy* proxy = mo ? mo->getBroadphaseHandle() : nullptr;
        if (!proxy || !self ||
            !TestAabbAgainstAabb2(self->m_aabbMin, self->m_aabbMax, proxy->m_aabbMin, proxy->m_aabbMax))
          continue;
        if (scan.needsCollision(proxy)) world.contactPairTest(o, mo, scan);
      }
    } else {
      world.contactTest(o, scan);
    }
    for (Collider* other : scan.found) {
      const bool first = c->state().seq < other->state().seq;
      now.push_back({KeyOf(*c, *other), first ? c : other, first ? other : c});
    }
  }
  std::sort(now.begin(), now.end(), [](const Overlapping& x, const Overlapping& y) { return x.key < y.key; });
  // Two triggers inside each other find each other twice.
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Overlapping& x, const Overlapping& y) { return x.key == y.key; }),
            now.end());

  PairEvents events = Compare(now, triggerPairs);
  for (auto [phase, i] : events.current) {
    const Overlapping& o = now[i];
    if (!StillPaired(triggerPairs, o.key)) continue;
    SendTrigger(phase, *o.a, *o.b);
    if (StillPaired(triggerPairs, o.key)) SendTrigger(phase, *o.b, *o.a);
  }
  for (const Pair& p : events.left) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) continue;
    SendTrigger(Phase::Exit, *a, *b);
    if ((a = p.a.get()) && (b = p.b.get())) SendTrigger(Phase::Exit, *b, *a);
  }
}

void PhysicsWorld::Impl::EndPairsOf(Collider& c, bool sendExits) {
  std::vector<Pair> triggers, contacts;
  auto take = [&c](std::vector<Pair>& from, std::vector<Pair>& to) {
    std::erase_if(from, [&](Pair& p) {
      if (p.a.get() != &c && p.b.get() != &c) return false;
      to.push_back(p);
      return true;
    });
  };
  take(triggerPairs, triggers);
  take(contactPairs, contacts);
  if (!sendExits) return;
  for (const Pair& p : triggers) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) continue;
    SendTrigger(Phase::Exit, *a, *b);
    if ((a = p.a.get()) && (b = p.b.get())) SendTrigger(Phase::Exit, *b, *a);
  }
  for (const Pair& p : contacts) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) continue;
    SendCollision(Phase::Exit, *a, Describe(*a, *b, {}, Vec3(0.0f)));
    if ((a = p.a.get()) && (b = p.b.get())) SendCollision(Phase::Exit, *b, Describe(*b, *a, {}, Vec3(0.0f)));
  }
}

}  // namespace nw
