// Ray casts. The game casts many (the view ray every frame, the ghost's sight rays, placement
// rays) through a house of a few thousand boxes, so the casts walk Bullet's broadphase trees
// themselves, nearest branch first, stop looking past the nearest hit found so far, and answer
// boxes and balls with exact tests of their own. Other shapes go through Bullet's ray test one
// collider at a time. The whole cast through Bullet is kept as the reference the tests compare
// against.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastReference.h"

namespace nw {

namespace {

using Impl = PhysicsWorld::Impl;

// Bullet works in fractions of a finite segment; nothing in a house is farther than this.
constexpr float kLongestRay = 1e5f;

// A ray that starts inside a solid does not report it (convex shapes; a triangle mesh has no
// inside).
bool StartsInside(const btCollisionObject* o, const btVector3& origin) {
  const btCollisionShape* s = o->getCollisionShape();
  if (!s->isConvex()) return false;
  btVector3 lo, hi;
  s->getAabb(o->getWorldTransform(), lo, hi);
  if (origin.x() < lo.x() || origin.y() < lo.y() || origin.z() < lo.z() || origin.x() > hi.x() ||
      origin.y() > hi.y() || origin.z() > hi.z())
    return false;
  btGjkEpaSolver2::sResults res;
  return btGjkEpaSolver2::SignedDistance(origin, 0, static_cast<const btConvexShape*>(s),
                                         o->getWorldTransform(), res) < 0;
}

RaycastHit MakeHit(Collider* c, Vec3 origin, Vec3 dir, float distance, Vec3 normal) {
  RaycastHit hit;
  hit.collider = c;
  hit.gameObject = &c->gameObject();
  hit.transform = &hit.gameObject->transform();
  hit.rigidbody = c->state().body;
  hit.distance = distance;
  hit.point = origin + dir * distance;
  hit.normal = math::SafeNormalize(normal);
  return hit;
}

void SortNearestFirst(std::vector<RaycastHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->state().seq < b.collider->state().seq;
  });
}

// ---- The cast through Bullet -----------------------------------------------------------------

struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    Collider* collider;
    const btCollisionObject* object;
    float fraction;
    Vec3 normal;
  };
  RayCollector(uint32_t m, bool t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Impl::QuerySees(Impl::ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)),
                           mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_collisionObject;
    const Vec3 n = normalInWorld ? ToVec(r.m_hitNormalLocal)
                                 : ToVec(o->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    hits.push_back({Impl::ColliderOf(o), o, static_cast<float>(r.m_hitFraction), n});
    m_collisionObject = o;
    return m_closestHitFraction;  // keep looking: every hit is wanted
  }
  uint32_t mask;
  bool triggers;
  std::vector<Hit> hits;
};

// Hits of one stretch of the ray, nearest first, without repeats and without colliders the ray
// starts inside; `fromDistance` is where the stretch begins along the whole ray.
void CollectHitsThroughBullet(Impl& w, Vec3 origin, Vec3 dir, float fromDistance,
                              float toDistance, uint32_t mask, bool hitTriggers, bool all,
                              std::vector<RaycastHit>& out) {
  const btVector3 rayOrigin = ToBt(origin);
  const btVector3 from = ToBt(origin + dir * fromDistance), to = ToBt(origin + dir * toDistance);
  RayCollector rc(mask, hitTriggers);
  w.world.rayTest(from, to, rc);
  std::sort(rc.hits.begin(), rc.hits.end(), [](const auto& a, const auto& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->state().seq < b.collider->state().seq;
  });
  const float span = toDistance - fromDistance;
  for (const auto& h : rc.hits) {
    const auto seen = [&](const RaycastHit& r) { return r.collider == h.collider; };
    if (std::find_if(out.begin(), out.end(), seen) != out.end()) continue;
    if (StartsInside(h.object, rayOrigin)) continue;
    out.push_back(MakeHit(h.collider, origin, dir, fromDistance + h.fraction * span, h.normal));
    if (!all) return;
  }
}

std::vector<RaycastHit> CastThroughBullet(Impl& w, Vec3 origin, Vec3 direction,
                                          float maxDistance, uint32_t mask, bool hitTriggers,
                                          bool all) {
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  if (!(maxDistance > 0) || !(len > 1e-12f) || !std::isfinite(len)) return out;
  const Vec3 dir = direction / len;
  const float length = std::min(maxDistance, kLongestRay);
  w.Sync();
  if (all) {
    CollectHitsThroughBullet(w, origin, dir, 0, length, mask, hitTriggers, true, out);
    return out;
  }
  // Bullet tests every collider whose bounds the whole segment crosses: cast in growing
  // stretches and stop at the first one with a hit, which is nearer than anything later.
  float from = 0;
  for (float stretch = 2.0f; from < length && out.empty(); stretch *= 2) {
    const float to = std::min(from + stretch, length);
    CollectHitsThroughBullet(w, origin, dir, from, to, mask, hitTriggers, false, out);
    from = to;
  }
  return out;
}

// ---- The cast through the broadphase trees ---------------------------------------------------

struct RayLine {
  Vec3 origin;
  Vec3 dir;
  Vec3 inverse;  // 1 / dir, huge where dir is 0
  float length;
};

// Where the ray enters the box [lo, hi] within [0, limit], or a negative value if it does not.
inline float EnterBounds(const RayLine& ray, const btVector3& lo, const btVector3& hi, float limit) {
  float enter = 0, exit = limit;
  for (int i = 0; i < 3; ++i) {
    float a = (lo[i] - ray.origin[i]) * ray.inverse[i];
    float b = (hi[i] - ray.origin[i]) * ray.inverse[i];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    exit = std::min(exit, b);
  }
  return enter <= exit ? enter : -1;
}

struct ShapeHit {
  float distance;
  Vec3 normal;
};

// The ray against a box collider, in the box's own frame. Bullet's box ray test sees the full
// box (its margin lies inside the extents), so this is the same solid.
bool HitBox(const RayLine& ray, const btCollisionObject& o, const btBoxShape& box, float limit,
            ShapeHit& out) {
  const btTransform& pose = o.getWorldTransform();
  const btVector3 from = pose.invXform(ToBt(ray.origin));
  const btVector3 dir = pose.getBasis().transpose() * ToBt(ray.dir);
  const btVector3 half = box.getHalfExtentsWithMargin();
  float enter = -std::numeric_limits<float>::infinity(), exit = limit;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-12f) {
      if (std::fabs(from[i]) > half[i]) return false;
      continue;
    }
    float a = (-half[i] - from[i]) / dir[i];
    float b = (half[i] - from[i]) / dir[i];
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    exit = std::min(exit, b);
  }
  if (axis < 0 || enter > exit || exit < 0) return false;
  if (enter <= 0) {
    // Starting inside (or on) it: not reported, unless Bullet's own test says the start is out.
    if (StartsInside(&o, ToBt(ray.origin))) return false;
    enter = 0;
  }
  btVector3 n(0, 0, 0);
  n[axis] = dir[axis] > 0 ? -1 : 1;
  out = {enter, ToVec(pose.getBasis() * n)};
  return true;
}

bool HitSphere(const RayLine& ray, const btCollisionObject& o, const btSphereShape& sphere,
               float limit, ShapeHit& out) {
  const Vec3 centre = ToVec(o.getWorldTransform().getOrigin());
  const float r = sphere.getRadius();
  const Vec3 m = ray.origin - centre;
  const float b = glm::dot(m, ray.dir);
  const float c = glm::dot(m, m) - r * r;
  if (c <= 0) {
    if (StartsInside(&o, ToBt(ray.origin))) return false;
    out = {0, m};
    return true;
  }
  if (b > 0) return false;  // outside and heading away
  const float disc = b * b - c;
  if (disc < 0) return false;
  const float t = -b - std::sqrt(disc);
  if (t > limit) return false;
  out = {t, ray.origin + ray.dir * t - centre};
  return true;
}

// Any other shape, through Bullet's test against this one collider.
bool HitGeneral(const RayLine& ray, btCollisionObject& o, float limit, ShapeHit& out) {
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.dir * ray.length);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  // A little past the limit, so a hit at exactly the nearest distance so far still counts.
  cb.m_closestHitFraction = std::min(1.0f, limit / ray.length * (1 + 1e-6f));
  const btQuaternion none = btQuaternion::getIdentity();
  btCollisionWorld::rayTestSingle(btTransform(none, from), btTransform(none, to), &o,
                                  o.getCollisionShape(), o.getWorldTransform(), cb);
  if (!cb.hasHit() || StartsInside(&o, from)) return false;
  out = {static_cast<float>(cb.m_closestHitFraction) * ray.length, ToVec(cb.m_hitNormalWorld)};
  return true;
}

bool HitCollider(const RayLine& ray, btCollisionObject& o, float limit, ShapeHit& out) {
  const btCollisionShape* shape = o.getCollisionShape();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return HitBox(ray, o, *static_cast<const btBoxShape*>(shape), limit, out);
    case SPHERE_SHAPE_PROXYTYPE:
      return HitSphere(ray, o, *static_cast<const btSphereShape*>(shape), limit, out);
    default:
      return HitGeneral(ray, o, limit, out);
  }
}

// Depth-first through one broadphase tree, nearer child first. For the nearest hit, branches
// that begin past the nearest hit so far are never opened.
class TreeWalk {
 public:
  TreeWalk(const RayLine& ray, uint32_t mask, bool triggers, bool all)
      : ray_(ray), mask_(mask), triggers_(triggers), all_(all), limit_(ray.length) {}

  void Walk(const btDbvtNode* root) {
    if (!root) return;
    const float enter = EnterBounds(ray_, root->volume.Mins(), root->volume.Maxs(), limit_);
    if (enter < 0) return;
    std::array<Entry, 96> stack;
    size_t top = 0;
    stack[top++] = {root, enter};
    while (top > 0) {
      const Entry e = stack[--top];
      if (e.enter > limit_) continue;  // a nearer hit was found after it was queued
      if (e.node->isleaf()) {
        Visit(e.node);
        continue;
      }
      const btDbvtNode* a = e.node->childs[0];
      const btDbvtNode* b = e.node->childs[1];
      float ea = EnterBounds(ray_, a->volume.Mins(), a->volume.Maxs(), limit_);
      float eb = EnterBounds(ray_, b->volume.Mins(), b->volume.Maxs(), limit_);
      if (eb >= 0 && (ea < 0 || eb < ea)) {
        std::swap(a, b);
        std::swap(ea, eb);
      }
      // Pushed far one first, so the near one is taken next.
      if (top + 2 > stack.size()) {
        Spill(a, ea);
        Spill(b, eb);
        continue;
      }
      if (eb >= 0) stack[top++] = {b, eb};
      if (ea >= 0) stack[top++] = {a, ea};
    }
  }

  std::vector<RaycastHit>& hits() { return hits_; }

 private:
  struct Entry {
    const btDbvtNode* node;
    float enter;
  };

  // A tree deeper than the stack (never seen in a house) goes on in a nested walk.
  void Spill(const btDbvtNode* node, float enter) {
    if (enter >= 0) Walk(node);
  }

  void Visit(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    Collider* c = Impl::ColliderOf(object);
    if (!Impl::QuerySees(c, mask_, triggers_)) return;
    ShapeHit h;
    if (!HitCollider(ray_, *object, limit_, h) || h.distance > limit_) return;
    RaycastHit hit = MakeHit(c, ray_.origin, ray_.dir, h.distance, h.normal);
    if (all_) {
      hits_.push_back(hit);
      return;
    }
    if (!hits_.empty()) {
      const RaycastHit& best = hits_.front();
      if (h.distance == best.distance && c->state().seq > best.collider->state().seq) return;
      hits_.front() = hit;
    } else {
      hits_.push_back(hit);
    }
    limit_ = h.distance;
  }

  const RayLine& ray_;
  uint32_t mask_;
  bool triggers_;
  bool all_;
  float limit_;
  std::vector<RaycastHit> hits_;
};

std::vector<RaycastHit> CastThroughTrees(Impl& w, Vec3 origin, Vec3 direction, float maxDistance,
                                         uint32_t mask, bool hitTriggers, bool all) {
  const float len = glm::length(direction);
  if (!(maxDistance > 0) || !(len > 1e-12f) || !std::isfinite(len)) return {};
  RayLine ray;
  ray.origin = origin;
  ray.dir = direction / len;
  ray.length = std::min(maxDistance, kLongestRay);
  for (int i = 0; i < 3; ++i)
    ray.inverse[i] = std::fabs(ray.dir[i]) > 1e-20f ? 1.0f / ray.dir[i] : std::copysign(1e30f, ray.dir[i]);
  w.Sync();
  TreeWalk walk(ray, mask, hitTriggers, all);
  // The static colliders' tree and the moving ones'; Bullet keeps both in its broadphase.
  walk.Walk(w.broadphase.m_sets[1].m_root);
  walk.Walk(w.broadphase.m_sets[0].m_root);
  if (all) SortNearestFirst(walk.hits());
  return std::move(walk.hits());
}

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, bool hitTriggers) {
  auto hits = CastThroughTrees(*impl_, origin, direction, maxDistance, layerMask, hitTriggers, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
  return CastThroughTrees(*impl_, origin, direction, maxDistance, layerMask, hitTriggers, true);
}

bool RaycastThroughBullet(PhysicsWorld& world, Vec3 origin, Vec3 direction, RaycastHit& hit,
                          float maxDistance, uint32_t layerMask, bool hitTriggers) {
  auto hits = CastThroughBullet(world.impl(), origin, direction, maxDistance, layerMask,
                                hitTriggers, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> RaycastAllThroughBullet(PhysicsWorld& world, Vec3 origin, Vec3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
  return CastThroughBullet(world.impl(), origin, direction, maxDistance, layerMask, hitTriggers,
                           true);
}

}  // namespace nw
