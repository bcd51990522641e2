#include "engine/physics/ShapeOverlap.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"

namespace nw {

namespace {

struct Ball {
  btVector3 center;
  btScalar radius;
};

struct Box {
  btTransform pose;  // centre and axes
  btVector3 half;
};

// A capsule is the set of points within `radius` of the segment p..q.
struct Capsule {
  btVector3 p, q;
  btScalar radius;
};

enum class Kind { Ball, Box, Capsule, Other };

struct Shape {
  Kind kind = Kind::Other;
  Ball ball{};
  Box box{};
  Capsule capsule{};
};

Shape Read(const btCollisionObject& o) {
  Shape s;
  const btCollisionShape* shape = o.getCollisionShape();
  const btTransform& pose = o.getWorldTransform();
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      s.kind = Kind::Ball;
      s.ball = {pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius()};
      break;
    case BOX_SHAPE_PROXYTYPE:
      s.kind = Kind::Box;
      s.box = {pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()};
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      btVector3 axis(0, 0, 0);
      axis[c->getUpAxis()] = c->getHalfHeight();
      const btVector3 half = pose.getBasis() * axis;
      s.kind = Kind::Capsule;
      s.capsule = {pose.getOrigin() - half, pose.getOrigin() + half, c->getRadius()};
      break;
    }
    default: break;
  }
  return s;
}

// Squared distance from a point to a box.
btScalar DistanceSquared(const btVector3& point, const Box& box) {
  const btVector3 local = box.pose.invXform(point);
  btScalar d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar excess = std::fabs(local[i]) - box.half[i];
    if (excess > 0) d2 += excess * excess;
  }
  return d2;
}

// Closest point to `point` on the segment p..q.
btVector3 ClosestOnSegment(const btVector3& point, const btVector3& p, const btVector3& q) {
  const btVector3 d = q - p;
  const btScalar len2 = d.length2();
  if (len2 <= SIMD_EPSILON) return p;
  const btScalar t = std::clamp((point - p).dot(d) / len2, btScalar(0), btScalar(1));
  return p + d * t;
}

// Squared distance between the segments p1..q1 and p2..q2 (the closest-points construction for
// two segments, with the parallel and degenerate cases handled).
btScalar SegmentDistanceSquared(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
  if (a <= SIMD_EPSILON) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= SIMD_EPSILON) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > SIMD_EPSILON ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// The distance from a point moving along a segment to a box is convex in the segment's
// parameter, so a golden-section search finds its minimum; 48 rounds narrow the parameter to
// about 1e-10 of the segment, far below any contact tolerance.
btScalar SegmentBoxDistanceSquared(const btVector3& p, const btVector3& q, const Box& box) {
  const btVector3 d = q - p;
  auto at = [&](btScalar t) { return DistanceSquared(p + d * t, box); };
  const btScalar ends = std::min(at(0), at(1));
  if (ends == 0 || d.length2() <= SIMD_EPSILON) return ends;
  constexpr btScalar kGolden = btScalar(0.6180339887498949);
  btScalar lo = 0, hi = 1;
  btScalar x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  btScalar f1 = at(x1), f2 = at(x2);
  for (int i = 0; i < 48 && f1 > 0 && f2 > 0; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = at(x2);
    }
  }
  return std::min({ends, f1, f2});
}

// Separating-axis test of two boxes: the three face normals of each and their nine cross
// products. Touching (no gap along any axis) counts as overlapping.
bool BoxesOverlap(const Box& a, const Box& b) {
  const btMatrix3x3& ra = a.pose.getBasis();
  const btMatrix3x3& rb = b.pose.getBasis();
  btVector3 axesA[3], axesB[3];
  for (int i = 0; i < 3; ++i) {
    axesA[i] = ra.getColumn(i);
    axesB[i] = rb.getColumn(i);
  }
  const btVector3 between = b.pose.getOrigin() - a.pose.getOrigin();
  auto separated = [&](const btVector3& axis) {
    const btScalar len2 = axis.length2();
    if (len2 < btScalar(1e-12)) return false;  // parallel edges: a face axis decides instead
    btScalar ra2 = 0, rb2 = 0;
    for (int i = 0; i < 3; ++i) {
      ra2 += a.half[i] * std::fabs(axesA[i].dot(axis));
      rb2 += b.half[i] * std::fabs(axesB[i].dot(axis));
    }
    return std::fabs(between.dot(axis)) > ra2 + rb2;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(axesA[i]) || separated(axesB[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(axesA[i].cross(axesB[j]))) return false;
  return true;
}

std::optional<bool> Overlap(const Shape& a, const Shape& b) {
  switch (a.kind) {
    case Kind::Ball:
      switch (b.kind) {
        case Kind::Ball: {
          const btScalar r = a.ball.radius + b.ball.radius;
          return (a.ball.center - b.ball.center).length2() <= r * r;
        }
        case Kind::Box: return DistanceSquared(a.ball.center, b.box) <= a.ball.radius * a.ball.radius;
        case Kind::Capsule: {
          const btScalar r = a.ball.radius + b.capsule.radius;
          return (a.ball.center - ClosestOnSegment(a.ball.center, b.capsule.p, b.capsule.q)).length2() <= r * r;
        }
        case Kind::Other: return std::nullopt;
      }
      break;
    case Kind::Box:
      switch (b.kind) {
        case Kind::Box: return BoxesOverlap(a.box, b.box);
        case Kind::Capsule:
          return SegmentBoxDistanceSquared(b.capsule.p, b.capsule.q, a.box) <=
                 b.capsule.radius * b.capsule.radius;
        case Kind::Ball:
        case Kind::Other: return b.kind == Kind::Ball ? Overlap(b, a) : std::nullopt;
      }
      break;
    case Kind::Capsule:
      switch (b.kind) {
        case Kind::Capsule: {
          const btScalar r = a.capsule.radius + b.capsule.radius;
          return SegmentDistanceSquared(a.capsule.p, a.capsule.q, b.capsule.p, b.capsule.q) <= r * r;
        }
        case Kind::Ball:
        case Kind::Box: return Overlap(b, a);
        case Kind::Other: return std::nullopt;
      }
      break;
    case Kind::Other: break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<bool> PrimitivesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  return Overlap(Read(a), Read(b));
}

namespace {

struct DeepestContact : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    deepest = std::min(deepest.value_or(BT_LARGE_FLOAT), cp.getDistance());
    return 0;
  }
  std::optional<float> deepest;
};

}  // namespace

namespace {

using Vec2 = glm::vec2;

float PointToRect(Vec2 q, Vec2 lo, Vec2 hi) { return glm::length(glm::max(glm::max(lo - q, q - hi), Vec2(0.0f))); }

float PointToSegment(Vec2 c, Vec2 p, Vec2 d) {
  const float dd = glm::dot(d, d);
  const float t = dd > 0 ? std::clamp(glm::dot(c - p, d) / dd, 0.0f, 1.0f) : 0.0f;
  return glm::length(p + t * d - c);
}

// Between the segment from `p` to `p + d` and a rectangle, on the ground plane.
float SegmentToRect(Vec2 p, Vec2 d, Vec2 lo, Vec2 hi) {
  float enter = 0, leave = 1;
  bool crosses = true;
  for (int i = 0; i < 2 && crosses; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      crosses = p[i] >= lo[i] && p[i] <= hi[i];
      continue;
    }
    float a = (lo[i] - p[i]) / d[i], b = (hi[i] - p[i]) / d[i];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    crosses = enter <= leave;
  }
  if (crosses) return 0;
  // Apart, two convex figures are nearest at a corner of one of them.
  float best = std::min(PointToRect(p, lo, hi), PointToRect(p + d, lo, hi));
  for (const Vec2 corner : {lo, hi, Vec2(lo.x, hi.y), Vec2(hi.x, lo.y)})
    best = std::min(best, PointToSegment(corner, p, d));
  return best;
}

}  // namespace

float SweptCapsuleClearance(Vec3 from, Vec3 motion, float halfHeight, float radius, Vec3 boxMin,
                            Vec3 boxMax) {
  // The capsule's straight axis sweeps a strip over its ground track (a segment on the ground
  // plane), each point of the track at the heights the axis spans there. That strip lies within
  // the upright wall over the track between the lowest and the highest height the axis reaches;
  // the box is upright too, so their distance splits into a ground and a height part. For a
  // level or a vertical sweep the wall is the strip itself.
  const float low = from.y - halfHeight + std::min(motion.y, 0.0f);
  const float high = from.y + halfHeight + std::max(motion.y, 0.0f);
  const float dy = std::max({boxMin.y - high, low - boxMax.y, 0.0f});
  const float ground = SegmentToRect(Vec2(from.x, from.z), Vec2(motion.x, motion.z),
                                     Vec2(boxMin.x, boxMin.z), Vec2(boxMax.x, boxMax.z));
  return std::sqrt(ground * ground + dy * dy) - radius;
}

std::optional<bool> FastOverlapOf(PhysicsWorld& world, const Collider& a, const Collider& b) {
  world.SyncTransforms();
  const btCollisionObject* oa = a.state().object.get();
  const btCollisionObject* ob = b.state().object.get();
  if (!oa || !ob) return std::nullopt;
  return PrimitivesOverlap(*oa, *ob);
}

std::optional<float> DeepestSeparationThroughBullet(PhysicsWorld& world, const Collider& a,
                                                    const Collider& b) {
  world.SyncTransforms();
  btCollisionObject* oa = a.state().object.get();
  btCollisionObject* ob = b.state().object.get();
  if (!oa || !ob) return std::nullopt;
  DeepestContact result;
  world.impl().world.contactPairTest(oa, ob, result);
  return result.deepest;
}

}  // namespace nw
