#pragma once
// What queries and contact hooks hand to game code. Pointers stay valid until the end of the
// frame (destruction is deferred), so a hook may keep them for the rest of it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace nw {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class CharacterController;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  Transform* transform = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // faces the ray's origin
  float distance = 0;
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // from the other collider towards this one
  float separation = 0;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One side's view of a touching pair: `collider` is the other one.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vec3 relativeVelocity{0.0f};  // the other's velocity minus this side's
  Vec3 impulse{0.0f};
  std::vector<ContactPoint> contacts;
};

struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 moveDirection{0.0f};  // normalised direction of the part of the move that touched
  float moveLength = 0;
};

// Where the capsule touched something during its last move (bits).
enum CollisionFlags : uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared, over the next step, mass ignored
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, mass ignored
};

enum class CollisionDetectionMode {
  Discrete = 0,
  Continuous = 1,
  ContinuousDynamic = 2,
  ContinuousSpeculative = 3,
};

}  // namespace nw
