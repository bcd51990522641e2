#pragma once
// A security-camera prop: its camera (the first child) turns toward the player while the player
// is inside its trigger volume, and back to where it looked when the player leaves.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CameraFollowPlayer : public nw::Component {
  NW_COMPONENT(CameraFollowPlayer)
 public:
  static void Describe(nw::TypeBuilder<CameraFollowPlayer>& t);

  static constexpr float kMaxPitch = 30;

  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  nw::Ref<nw::GameObject> playerTransform;
  bool follow = false;
  nw::Vec3 targetPosition{0.0f};
  float speed = 1;
  nw::Quat originalRotation{1, 0, 0, 0};
  nw::Ref<nw::GameObject> cameraTransform;

 private:
  nw::Routine Turn();
};
