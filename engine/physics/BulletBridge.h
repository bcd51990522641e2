#pragma once
// Private to the physics module: the Bullet side of colliders and bodies, and the world's inner
// state. Nothing outside engine/physics includes this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace nw {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Broadphase groups: which kinds of object may form pairs in the simulation. Trigger volumes
// form none there; they are tested by the world's own overlap pass.
namespace groups {
inline constexpr int kStatic = 1;
inline constexpr int kDynamic = 2;
inline constexpr int kKinematic = 4;
inline constexpr int kTrigger = 8;
}  // namespace groups

// The world's lists keep no order: each member knows its place, so that joining and leaving take
// constant time (removal swaps the last member into the gap) and ten thousand colliders leave a
// level in linear time. `place` gives a member's place in `list`.
template <class T, class Place>
void Enlist(std::vector<T*>& list, T& item, Place place) {
  place(item) = list.size();
  list.push_back(&item);
}
template <class T, class Place>
void Delist(std::vector<T*>& list, T& item, Place place) {
  T* last = list.back();
  const size_t at = place(item);
  list[at] = last;
  place(*last) = at;
  list.pop_back();
}

struct ColliderState {
  uint64_t seq = 0;  // order of joining the world: ties and event order follow it
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // empty while the body carries the shape
  Rigidbody* body = nullptr;                  // the body it moves with
  bool primary = false;                       // the shape of that body
  bool isController = false;
  bool registered = false;
  bool dirty = false;
  bool awaitingBody = false;     // built without a Bullet object: its body joins in a moment
  bool listedAsTrigger = false;  // in the world's list of trigger volumes
  bool listedAsMover = false;    // in its list of colliders that move (a body's, the capsule)
  size_t index = 0;              // its place in the world's list of colliders
  size_t triggerIndex = 0;       // and in those of triggers and movers, while listed there
  size_t moverIndex = 0;
  Vec3 builtScale{1.0f};
  PhysicsWorld* world = nullptr;
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> riders;  // the colliders that move with it
  size_t index = 0;               // its place in the world's list of bodies
  size_t dynamicIndex = 0;        // and in that of the dynamic ones, while listed there
  bool listedAsDynamic = false;
  std::unique_ptr<btCollisionShape> empty;  // a body with no solid collider of its own
  Collider* primary = nullptr;
  bool registered = false;
  bool inWorld = false;
  bool dirty = false;
  PhysicsWorld* world = nullptr;
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // The collider a Bullet object stands for.
  static Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
  }
  // Whether queries and contacts may see it now.
  static bool Live(const Collider* c);
  // Whether a ray or overlap query with this layer mask sees it.
  static bool QuerySees(const Collider* c, uint32_t mask, bool hitTriggers);
  bool LayersTouch(const Collider& a, const Collider& b) const;
  // A body or the character capsule, which trigger pairs need on one side.
  static bool Moves(const Collider& c);
  static bool IsDynamic(const Collider& c);

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool sendExits = true);
  void RebuildCollider(Collider& c);
  // With `mayWait`, a collider whose body is about to join (enabled, its enable hook still to
  // come) waits for it instead of entering the broadphase as scenery and leaving it again.
  void BuildCollider(Collider& c, bool mayWait = false);
  // Brings its place in the lists of triggers and of movers up to date.
  void Relist(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void ApplyBodySettings(Rigidbody& b);
  void RebuildBody(Rigidbody& b);
  void MarkDirty(Collider& c);
  void MarkDirty(Rigidbody& b);
  void Sync();
  btTransform PoseOf(const Collider& c) const;
  void PlaceBody(Rigidbody& b, bool teleport);
  void WriteBack();

  void DeliverContacts();
  void DeliverTriggers();
  // Exit hooks for every pair `c` is in, at once.
  void EndPairsOf(Collider& c, bool sendExits);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btOverlapFilterCallback> filter;

  uint64_t nextSeq = 1;
  std::vector<Collider*> colliders;  // in no particular order (see Enlist)
  std::vector<Collider*> triggers;   // the trigger volumes among them
  std::vector<Collider*> movers;     // those that move with a body, and the character capsule
  std::vector<Rigidbody*> bodies;
  // The dynamic ones among them: those the step moves, so the only ones written back. A level of
  // ten thousand kinematic things must not pay a visit to each of them every step.
  std::vector<Rigidbody*> dynamicBodies;
  std::vector<Collider*> dirtyColliders;
  std::vector<Rigidbody*> dirtyBodies;
  bool writingBack = false;
  // Objects that entered the broadphase since its trees were last rebuilt, and the steps since
  // the last of them (see FixedStep).
  size_t joinedSinceBalance = 0;
  int stepsSinceJoin = 0;

  using PairKey = std::pair<uint64_t, uint64_t>;  // the two colliders' joining numbers, lower first
  struct Pair {
    PairKey key;
    Ref<Collider> a, b;  // a joined first
  };
  // The pairs that touched at the last step, sorted by key.
  std::vector<Pair> triggerPairs;
  std::vector<Pair> contactPairs;
  void ListCollider(Collider& c);
  void UnlistCollider(Collider& c);
  void SetBody(Collider& c, Rigidbody* body);
};

}  // namespace nw
