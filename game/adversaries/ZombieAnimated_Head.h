#pragma once
// A zombie's head that turns toward the player while `LookAtPlayer` is set (by the zombie's
// Zombie_LookAtPlayer trigger, or a scene call list), and sinks back to hanging forward when not.
// It turns after the animation has posed the body, so the head must not be animated itself.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ZombieAnimated_Head : public nw::Component {
  NW_COMPONENT(ZombieAnimated_Head)
 public:
  static void Describe(nw::TypeBuilder<ZombieAnimated_Head>& t);
  void Start() override;
  void LateUpdate() override;

  void FollowPlayer() { lookAtPlayer = true; }
  void StopFollow() { lookAtPlayer = false; }

  bool lookAtPlayer = false;
  float speed = 36;  // degrees a second toward the player; half of it back to rest

  nw::Quat lookIdleRotation() const { return lookIdleRotation_; }

 private:
  nw::Ref<nw::GameObject> player_;
  nw::Quat lookIdleRotation_{1, 0, 0, 0};
};
