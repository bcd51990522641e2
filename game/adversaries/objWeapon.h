#pragma once
// A weapon lying in the world: used, it flies into the item tray in front of the camera (the
// tray holds one item) and rests there on the user-interface layer until removed. One that draws
// the gun hands over to the player's Gun when it lands: the gun shows where it came to rest.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/interaction/InteractionBehaviour.h"

namespace nw {
class Collider;
class Renderer;
}  // namespace nw

class objWeapon : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objWeapon)
 public:
  static void Describe(nw::TypeBuilder<objWeapon>& t);
  void Start() override;
  void FixedUpdate() override;

  BehaviourKind behaviourKind() const override { return BehaviourKind::Weapon; }
  void OnUse(const UseContext&) override { Action(); }

  void Action();
  void DestroyThisItem();

  bool isLerping() const { return isLerping_; }
  float flightTime() const { return timeTakenDuringLerp_; }

  nw::Vec3 flytoPos{0.0f};
  nw::Vec3 pickupRotation{0.0f};
  float lerpSpeed = 1.7f;  // metres per second
  bool drawsGun = false;

 private:
  nw::Routine DestroyRoutine();
  void Land();

  nw::Ref<nw::Renderer> myRen_;
  nw::Ref<nw::Collider> myCol_;
  float timeTakenDuringLerp_ = 1;
  bool isLerping_ = false;
  nw::Vec3 startPosition_{0.0f}, endPosition_{0.0f};
  nw::Vec3 startRotation_{0.0f}, endRotation_{0.0f};
  double timeStartedLerping_ = 0;
};
