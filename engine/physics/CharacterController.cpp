#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"

namespace nw {

NW_REGISTER_COMPONENT(CharacterController)

namespace {
using Impl = PhysicsWorld::Impl;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kTiny = 1e-5f;
// How far beside a touch, towards the capsule's axis, the surface probe looks down. Wider than
// the rounding Bullet gives box edges (their 0.04 m margin), so a probe beside a ledge edge
// clears the ledge's face instead of reading the rounding as a slope.
constexpr float kProbeInset = 0.05f;
constexpr float kProbeAbove = 0.05f;
constexpr float kProbeBelow = 0.25f;
// A touch normal this close to level is an upright face.
constexpr float kUpright = 1e-3f;
// Slack on the step height and on "did not rise", for rounding in the sweeps.
constexpr float kRiseSlack = 1e-3f;

// A neighbour whose shape's bounds stay this far from the swept capsule is out of its reach
// (Bullet's cast counts a touch within a millimetre).
constexpr float kClearanceSlack = 0.005f;

// The nearest solid in the way of a sweep; surfaces the motion leaves or grazes do not count.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(btVector3 from, btVector3 to)
      : ClosestConvexResultCallback(from, to), direction((to - from).normalized()) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btVector3 n = normalInWorld
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction) > -1e-4f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  btVector3 direction;
};

// The solids whose bounds meet a box, but the capsule itself, triggers and layers it ignores.
template <class List>
struct NearbyCallback : btBroadphaseAabbCallback {
  NearbyCallback(const Impl& w, const Collider& s, const btCollisionObject* o, List& out)
      : world(w), self(s), selfObject(o), found(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == selfObject) return true;
    const Collider* c = Impl::ColliderOf(o);
    if (!Impl::Live(c) || c->isTrigger() || !world.LayersTouch(self, *c)) return true;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    found.push_back({o, ToVec(lo), ToVec(hi)});
    return true;
  }
  const Impl& world;
  const Collider& self;
  const btCollisionObject* selfObject;
  List& found;
};

// How far along a sweep the capsule may go before it can first reach a box: a little short of
// where its clearance from the box runs out (the clearance only shrinks as the sweep grows).
float EarliestReach(Vec3 from, Vec3 motion, float halfHeight, float radius, Vec3 lo, Vec3 hi) {
  if (SweptCapsuleClearance(from, Vec3(0.0f), halfHeight, radius, lo, hi) <= kClearanceSlack) return 0;
  float clear = 0, reached = 1;
  for (int i = 0; i < 5; ++i) {
    const float mid = 0.5f * (clear + reached);
    (SweptCapsuleClearance(from, motion * mid, halfHeight, radius, lo, hi) <= kClearanceSlack ? reached : clear) = mid;
  }
  return clear;
}

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const Impl& w, const Collider& s, const btCollisionObject* o)
      : world(w), self(s), selfObject(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == selfObject) return false;
    const Collider* c = Impl::ColliderOf(o);
    return Impl::Live(c) && !c->isTrigger() && world.LayersTouch(self, *c);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() >= 0) return 0;
    // The normal points from the second object to the first: out of the wall if we are first.
    const btVector3 out = w0->getCollisionObject() == selfObject ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    const float depth = -cp.getDistance();
    if (depth > deepest) {
      deepest = depth;
      push = out * depth;
    }
    return 0;
  }
  const Impl& world;
  const Collider& self;
  const btCollisionObject* selfObject;
  float deepest = 0;
  btVector3 push{0, 0, 0};
};
}  // namespace

struct CharacterController::SweepResult {
  float distance = 0;  // how far the capsule may travel before touching
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Collider* collider = nullptr;
  const btCollisionObject* object = nullptr;
};

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
  t.Summary(
      "The player's capsule: upright, moved only by Move(), which sweeps it through the world and slides it along "
      "what it touches.");
  t.Base<Collider>()
      .Field("height", &CharacterController::height_)
      .Field("radius", &CharacterController::radius_)
      .Field("skinWidth", &CharacterController::skinWidth_)
      .Field("stepOffset", &CharacterController::stepOffset_)
      .Field("slopeLimit", &CharacterController::slopeLimit_);
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vec3 scale) const {
  state().isController = true;
  const float r = radius_ * std::max(scale.x, scale.z);
  const float h = std::max(height_ * scale.y, 2 * r);
  return std::make_unique<btCapsuleShape>(r, h - 2 * r);
}

void CharacterController::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

void CharacterController::OnTransformChanged() {
  if (moving_) return;
  // Written from outside: a teleport, which also lets go of whatever it stood on.
  ground_.reset();
  Collider::OnTransformChanged();
}

Vec3 CharacterController::CapsuleCenter() const { return transform().TransformPoint(center()); }

bool CharacterController::Walkable(Vec3 normal) const {
  return normal.y >= std::cos(slopeLimit_ * math::kDeg2Rad) - 1e-4f;
}

void CharacterController::GatherNearby(Vec3 start, Vec3 motion) {
  const ColliderState& st = state();
  const auto* capsule = static_cast<const btCapsuleShape*>(st.shape.get());
  // Every sweep of a move stays within this of where it started: across by the walk (a slope
  // may turn some of it upwards), up by the step and any rise, down by any fall, and a skin
  // beyond each sweep, two below for the settling probe.
  const float across = glm::length(Vec3(motion.x, 0, motion.z)) + skinWidth_;
  const float up = across + stepOffset_ + std::max(motion.y, 0.0f) + skinWidth_;
  const float down = across + std::max(-motion.y, 0.0f) + 2 * skinWidth_;
  const Vec3 r(capsule->getRadius(), capsule->getHalfHeight() + capsule->getRadius(), capsule->getRadius());
  const Vec3 lo = start - r - Vec3(across, down, across) - Vec3(kClearanceSlack);
  const Vec3 hi = start + r + Vec3(across, up, across) + Vec3(kClearanceSlack);
  Impl& w = st.world->impl();
  nearby_.clear();
  NearbyCallback<std::vector<Nearby>> cb(w, *this, st.object.get(), nearby_);
  w.broadphase.aabbTest(ToBt(lo), ToBt(hi), cb);
}

bool CharacterController::Sweep(Vec3 from, Vec3 motion, SweepResult& out) const {
  const float len = glm::length(motion);
  if (len < kTiny) return false;
  const ColliderState& st = state();
  const auto* capsule = static_cast<const btCapsuleShape*>(st.shape.get());
  const float halfHeight = capsule->getHalfHeight(), radius = capsule->getRadius();
  // Along a cluttered wall most neighbours lie beside the round capsule, and the floor a skin
  // below it; Bullet's cast, the costly part of a move, is asked only about those within reach,
  // nearest first, and no further than the nearest touch found.
  struct Candidate {
    float earliest;
    const btCollisionObject* object;
  };
  std::vector<Candidate> candidates;
  const Vec3 extent = Vec3(radius, halfHeight + radius, radius) + Vec3(kClearanceSlack);
  const Vec3 lo = glm::min(from, from + motion) - extent, hi = glm::max(from, from + motion) + extent;
  for (const Nearby& n : nearby_)
    if (glm::all(glm::lessThanEqual(n.min, hi)) && glm::all(glm::lessThanEqual(lo, n.max)) &&
        SweptCapsuleClearance(from, motion, halfHeight, radius, n.min, n.max) <= kClearanceSlack)
      candidates.push_back({EarliestReach(from, motion, halfHeight, radius, n.min, n.max), n.object});
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return x.earliest < y.earliest; });
  const btVector3 a = ToBt(from), b = ToBt(from + motion);
  const btTransform start(btQuaternion::getIdentity(), a), end(btQuaternion::getIdentity(), b);
  SweepCallback cb(a, b);
  for (const Candidate& c : candidates) {
    if (c.earliest >= cb.m_closestHitFraction) break;
    auto* o = const_cast<btCollisionObject*>(c.object);
    btCollisionWorld::objectQuerySingle(capsule, start, end, o, o->getCollisionShape(),
                                        o->getWorldTransform(), cb, 0);
  }
  if (!cb.hasHit()) return false;
  out.distance = cb.m_closestHitFraction * len;
  out.point = ToVec(cb.m_hitPointWorld);
  out.normal = math::SafeNormalize(ToVec(cb.m_hitNormalWorld));
  out.collider = Impl::ColliderOf(cb.m_hitCollisionObject);
  out.object = cb.m_hitCollisionObject;
  return true;
}

bool CharacterController::SurfaceNormalAt(const SweepResult& hit, Vec3 beside,
                                          Vec3& normal) const {
  // The sweep normal of a rounded foot against an edge points from the edge to the foot's
  // centre, so an edge looks like a slope of any angle. The surface itself decides: look
  // straight down just beside the touch. Beside a touch towards the capsule's axis a slope
  // finds the slope and a ledge edge met from the side finds nothing (the probe passes in front
  // of the ledge's face); ahead of a landing along the walk it finds what the foot lands on.
  if (glm::length(Vec3(hit.normal.x, 0, hit.normal.z)) < 1e-4f) {
    normal = hit.normal;  // met square on: the sweep normal is the face's
    return true;
  }
  if (!hit.object) return false;
  const Vec3 at = hit.point + beside * kProbeInset;
  const btVector3 from = ToBt(at + Vec3(0, kProbeAbove, 0));
  const btVector3 to = ToBt(at - Vec3(0, kProbeBelow, 0));
  btCollisionWorld::ClosestRayResultCallback probe(from, to);
  auto* object = const_cast<btCollisionObject*>(hit.object);
  const btQuaternion up = btQuaternion::getIdentity();
  btCollisionWorld::rayTestSingle(btTransform(up, from), btTransform(up, to), object,
                                  object->getCollisionShape(), object->getWorldTransform(), probe);
  if (!probe.hasHit()) return false;
  normal = math::SafeNormalize(ToVec(probe.m_hitNormalWorld));
  return true;
}

bool CharacterController::WalkableBeside(const SweepResult& hit, Vec3 beside) const {
  Vec3 surface;
  return SurfaceNormalAt(hit, beside, surface) && Walkable(surface);
}

float CharacterController::FootHeight(Vec3 capsuleCenter) const {
  const auto* capsule = static_cast<const btCapsuleShape*>(state().shape.get());
  return capsuleCenter.y - capsule->getHalfHeight() - capsule->getRadius();
}

Vec3 CharacterController::Depenetrate(Vec3 pos) const {
  const ColliderState& st = state();
  btCollisionObject* o = st.object.get();
  Impl& w = st.world->impl();
  for (int i = 0; i < kDepenetrationIterations; ++i) {
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
    PenetrationCallback cb(w, *this, o);
    w.world.contactTest(o, cb);
    if (cb.deepest <= 1e-4f) break;
    pos += ToVec(cb.push);
  }
  return pos;
}

Vec3 CharacterController::SlideMove(Vec3 pos, Vec3 motion, Attempt& attempt) const {
  Vec3 remaining = motion;
  const Vec3 intended = motion;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = glm::length(remaining);
    if (len < kTiny) break;
    const Vec3 dir = remaining / len;
    SweepResult hit;
    if (!Sweep(pos, dir * (len + skinWidth_), hit)) {
      pos += remaining;
      break;
    }
    const float travel = std::clamp(hit.distance - skinWidth_, 0.0f, len);
    pos += dir * travel;
    attempt.touches.push_back({hit.collider, hit.point, hit.normal, dir, len});
    attempt.sideBlocked = true;
    attempt.sideTouchesUpright = attempt.sideTouchesUpright && std::fabs(hit.normal.y) < kUpright;
    attempt.lowestSideTouch = std::min(attempt.lowestSideTouch, hit.point.y);
    attempt.highestSideTouch = std::max(attempt.highestSideTouch, hit.point.y);
    Vec3 n = hit.normal;
    if (Walkable(n) && WalkableBeside(hit, math::SafeNormalize(Vec3(n.x, 0, n.z)))) {
      // Walking up a slope: it is ground, not a wall. Ledges are climbed by the step alone.
    } else if (n.y < -0.5f) {
      attempt.flags |= kCollidedAbove;
    } else {
      attempt.flags |= kCollidedSides;
      // A ledge or a slope too steep to climb: slide along it as along a wall.
      if (n.y > 0) n = math::SafeNormalize(Vec3(n.x, 0, n.z));
    }
    const Vec3 left = remaining - dir * travel;
    remaining = left - glm::dot(left, n) * n;
    if (glm::dot(remaining, intended) <= 0) break;  // never bounce back
  }
  return pos;
}

Vec3 CharacterController::VerticalMove(Vec3 pos, float distance, std::vector<Touch>* touches,
                                       SweepResult* hitOut) const {
  if (std::fabs(distance) < kTiny) return pos;
  const float sign = distance > 0 ? 1.0f : -1.0f;
  const Vec3 motion(0, distance, 0);
  SweepResult hit;
  // Look one skin further, so the capsule settles exactly one skin away from what it meets.
  if (!Sweep(pos, motion + Vec3(0, sign * skinWidth_, 0), hit)) return pos + motion;
  if (hitOut) *hitOut = hit;
  const float travel = std::clamp(hit.distance - skinWidth_, 0.0f, std::fabs(distance));
  if (touches)
    touches->push_back({hit.collider, hit.point, hit.normal, Vec3(0, sign, 0), std::fabs(distance)});
  return pos + Vec3(0, sign * travel, 0);
}

CharacterController::Attempt CharacterController::TryMove(Vec3 pos, Vec3 motion,
                                                          float step) const {
  Attempt a;
  // Up by the step height (and any upward motion), across, then back down onto what is below.
  const float rise = std::max(motion.y, 0.0f);
  SweepResult ceiling;
  const Vec3 raised = VerticalMove(pos, step + rise, &a.touches, &ceiling);
  if (ceiling.collider && rise > 0) a.flags |= kCollidedAbove;
  const float climbed = raised.y - pos.y;
  pos = SlideMove(raised, Vec3(motion.x, 0, motion.z), a);
  // Give back the step height that was borrowed, and go on down by any downward motion.
  const float down = std::max(climbed - rise, 0.0f) + std::max(-motion.y, 0.0f);
  SweepResult floor;
  pos = VerticalMove(pos, -down, &a.touches, &floor);
  if (!floor.collider && motion.y <= 0) {
    // Resting within a skin of its settling distance still counts as standing. A capsule on
    // its way up stands on nothing.
    VerticalMove(pos, -skinWidth_, nullptr, &floor);
  }
  a.end = pos;
  if (floor.collider) {
    a.landed = true;
    a.flags |= kCollidedBelow;
    a.ground = floor.collider;
    a.groundPoint = floor.point;
    const Vec3 lateral(motion.x, 0, motion.z);
    const Vec3 ahead = glm::length(lateral) > kTiny ? glm::normalize(lateral)
                                                   : math::SafeNormalize(Vec3(floor.normal.x, 0, floor.normal.z));
    a.groundWalkable = WalkableBeside(floor, ahead);
  }
  return a;
}

bool CharacterController::PlainMeetsTheSame(const Attempt& stepped, Vec3 start, Vec3 motion) const {
  // Upright faces touched where the plain capsule's straight side reaches too (it stands between
  // `start` and `start + rise`) stop the plain capsule at the same places, so it can gain no
  // more than the stepped one and need not be tried: along a wall that halves the sweeps.
  if (!stepped.sideTouchesUpright) return false;
  const float side = static_cast<const btCapsuleShape*>(state().shape.get())->getHalfHeight();
  const float rise = std::max(motion.y, 0.0f);
  return stepped.lowestSideTouch >= start.y + rise - side && stepped.highestSideTouch <= start.y + side;
}

void CharacterController::PlaceAt(Vec3 capsuleCenter) {
  moving_ = true;
  transform().SetPosition(capsuleCenter - (CapsuleCenter() - transform().position()));
  moving_ = false;
  ColliderState& st = state();
  if (st.object) {
    st.object->setWorldTransform(st.world->impl().PoseOf(*this));
    st.world->impl().world.updateSingleAabb(st.object.get());
  }
}

uint32_t CharacterController::Move(Vec3 motion) {
  ColliderState& st = state();
  if (!isActiveAndEnabled() || !st.registered || !st.object || !st.world) {
    Log::Warning("CharacterController.Move called on inactive controller");
    return kCollidedNone;
  }
  Impl& w = st.world->impl();
  w.Sync();
  const bool wasGrounded = (flags_ & kCollidedBelow) != 0;
  Vec3 pos = CapsuleCenter();

  // Ride what we stood on: follow its motion since the last move.
  if (Collider* g = ground_.get(); g && Impl::Live(g)) pos = g->transform().TransformPoint(groundLocal_);
  ground_.reset();
  pos = Depenetrate(pos);
  const Vec3 start = pos;
  GatherNearby(start, motion);

  // Stepping up is for walking on the ground; in the air it would let a jump catch ledges.
  const Vec3 lateral(motion.x, 0, motion.z);
  const float lateralLength = glm::length(lateral);
  const bool stepping = lateralLength > kTiny && wasGrounded && stepOffset_ > 0;
  Attempt chosen = TryMove(start, motion, stepping ? stepOffset_ : 0.0f);
  if (stepping) {
    // The step is taken only onto walkable ground, touched no higher than the step offset
    // above the floor it started from (so a foot that rolls onto an edge a little each move
    // still cannot climb a ledge that is too high). Otherwise, or when something stopped the
    // raised capsule that would not have stopped it down here (a low beam), the plain move
    // stands.
    const float floorHeight = FootHeight(start) - skinWidth_;
    const float stepRise = chosen.end.y - start.y - std::max(motion.y, 0.0f);
    const bool tooHigh = chosen.landed && chosen.groundPoint.y - floorHeight > stepOffset_ + kRiseSlack;
    const bool refused = tooHigh || stepRise > stepOffset_ + kRiseSlack ||
                         (stepRise > kRiseSlack && !(chosen.landed && chosen.groundWalkable));
    if (refused || (chosen.sideBlocked && !PlainMeetsTheSame(chosen, start, motion))) {
      Attempt plain = TryMove(start, motion, 0.0f);
      const Vec3 along = lateral / lateralLength;
      const float steppedGain = glm::dot(chosen.end - start, along);
      const float plainGain = glm::dot(plain.end - start, along);
      if (refused || plainGain > steppedGain + kRiseSlack) chosen = std::move(plain);
    }
  }

  flags_ = chosen.flags;
  pos = chosen.end;
  PlaceAt(pos);
  const double dt = engine().time().deltaTime;
  velocity_ = dt > 0 ? (pos - start) / static_cast<float>(dt) : Vec3(0.0f);
  if (chosen.ground) {
    ground_ = chosen.ground;
    groundLocal_ = chosen.ground->transform().InverseTransformPoint(pos);
  }
  SendHits(chosen.touches);
  return flags_;
}

void CharacterController::SendHits(const std::vector<Touch>& touches) {
  // Tell the controller's object about everything touched, once per collider and move.
  std::vector<const Collider*> told;
  const Ref<CharacterController> self(this);
  for (const Touch& t : touches) {
    if (!t.collider || std::find(told.begin(), told.end(), t.collider) != told.end()) continue;
    told.push_back(t.collider);
    ControllerColliderHit hit;
    hit.controller = this;
    hit.collider = t.collider;
    hit.rigidbody = t.collider->state().body;
    hit.gameObject = &t.collider->gameObject();
    hit.transform = &hit.gameObject->transform();
    hit.point = t.point;
    hit.normal = t.normal;
    hit.moveDirection = t.direction;
    hit.moveLength = t.length;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components())
      if (c->type().hooks & hooks::kControllerHit) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers)
      if (Component* c = r.get(); c && c->isActiveAndEnabled()) {
        LogScope at(&c->gameObject());
        c->OnControllerColliderHit(hit);
      }
    if (!self) break;
  }
}

}  // namespace nw
