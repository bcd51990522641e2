#pragma once
// The player's capsule: upright, moved only by Move(), which sweeps it through the world and
// slides it along what it touches. It climbs ledges up to `stepOffset`, walks slopes up to
// `slopeLimit` degrees (steeper ones act as walls), keeps `skinWidth` away from surfaces, stands
// on slopes without sliding and rides whatever it stands on when that moves. Writing its
// transform teleports it. Bodies see it as a solid kinematic capsule, rays see it on its object's
// layer, and it raises trigger hooks against trigger volumes.
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;

namespace nw {

class CharacterController : public Collider {
  NW_COMPONENT(CharacterController)

 public:
  static void Describe(TypeBuilder<CharacterController>& t);

  // Moves by `motion` (world metres), sends OnControllerColliderHit for every collider touched,
  // and returns where it touched.
  uint32_t Move(Vec3 motion);

  bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  uint32_t collisionFlags() const { return flags_; }
  // The movement the last Move achieved, per second of the step it ran in.
  Vec3 velocity() const { return velocity_; }

  float height() const { return height_; }
  void SetHeight(float height);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float w) { skinWidth_ = w < 0 ? 0 : w; }
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float s) { stepOffset_ = s < 0 ? 0 : s; }
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }

  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
  void OnTransformChanged() override;

 private:
  struct Touch {
    Collider* collider;
    Vec3 point;
    Vec3 normal;
    Vec3 direction;
    float length;
  };
  struct SweepResult;
  // A solid within reach of the current move, and the bounds of its shape.
  struct Nearby {
    const btCollisionObject* object;
    Vec3 min, max;
  };
  // One way of carrying out a move, with or without stepping up first.
  struct Attempt {
    Vec3 end{0.0f};
    uint32_t flags = kCollidedNone;
    std::vector<Touch> touches;
    bool sideBlocked = false;  // something stopped or turned the part across
    // Every touch across was on an upright face; the lowest and highest of those touches.
    bool sideTouchesUpright = true;
    float lowestSideTouch = 1e30f;
    float highestSideTouch = -1e30f;
    bool landed = false;       // it ended standing on something
    bool groundWalkable = false;
    Vec3 groundPoint{0.0f};
    Collider* ground = nullptr;
  };
  Vec3 CapsuleCenter() const;
  // Everything the sweeps of a move from `start` may meet, asked of the broadphase once a move.
  void GatherNearby(Vec3 start, Vec3 motion);
  bool Sweep(Vec3 from, Vec3 motion, SweepResult& out) const;
  bool SurfaceNormalAt(const SweepResult& hit, Vec3 beside, Vec3& normal) const;
  bool WalkableBeside(const SweepResult& hit, Vec3 beside) const;
  float FootHeight(Vec3 capsuleCenter) const;
  Vec3 Depenetrate(Vec3 pos) const;
  Attempt TryMove(Vec3 start, Vec3 motion, float step) const;
  bool PlainMeetsTheSame(const Attempt& stepped, Vec3 start, Vec3 motion) const;
  Vec3 SlideMove(Vec3 pos, Vec3 motion, Attempt& attempt) const;
  Vec3 VerticalMove(Vec3 pos, float distance, std::vector<Touch>* touches, SweepResult* hit) const;
  bool Walkable(Vec3 normal) const;
  void PlaceAt(Vec3 capsuleCenter);
  void SendHits(const std::vector<Touch>& touches);

  float height_ = 2;
  float radius_ = 0.5f;
  float skinWidth_ = 0.08f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45;
  uint32_t flags_ = kCollidedNone;
  Vec3 velocity_{0.0f};
  bool moving_ = false;
  // What it stood on after the last move, and where on it, to ride it when it moves.
  Ref<Collider> ground_;
  Vec3 groundLocal_{0.0f};
  std::vector<Nearby> nearby_;  // for the move under way
};

}  // namespace nw
