#pragma once
// On the player: loose objects the player walks into are shoved along the floor, and a bump
// (at most one every 2 s) makes the object's sound and calls the ghost to it.
#include "engine/core/Component.h"

class Ghost;

class PushRigidbodys : public nw::Component {
  NW_COMPONENT(PushRigidbodys)
 public:
  static constexpr double kQuietTime = 2.0;

  static void Describe(nw::TypeBuilder<PushRigidbodys>& t);
  void Awake() override;
  void OnControllerColliderHit(const nw::ControllerColliderHit& hit) override;

  bool waiting() const { return wait_; }
  nw::GameObject* lastHitObject() const { return lastHitObject_.get(); }

  float pushPower = 2;

 private:
  nw::Routine QuietTime();

  nw::Ref<Ghost> ghost_;
  nw::Ref<nw::GameObject> lastHitObject_;
  bool wait_ = false;
};
