#pragma once
// Gaze walking in headset play: looking down between 15 and 70 degrees walks, past 35 degrees
// runs; or, with UseTouchButton, the headset's touch button toggles walking.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RBCharacterController;

class VRMovement : public nw::Component {
  NW_COMPONENT(VRMovement)
 public:
  static void Describe(nw::TypeBuilder<VRMovement>& t);

  static constexpr float MaxWalkAngle = 15;
  static constexpr float MinWalkAngle = 35;
  static constexpr float MinRunAngle = 70;

  void Start() override;
  void Update() override;

  // Stopping also drops the speed cap to 0, so walking resumes only after a speed fade.
  void SetMove(bool newState);
  void Action();
  void AllowMovement(bool status) { allowMovement = status; }

  // The head pitch of this frame, 0..360 degrees, looking down positive.
  float ViewPitch() const;

  bool walkmode = true;
  bool allowMovement = true;
  nw::Ref<RBCharacterController> rbcc;
  bool moveForward = false;
  bool UseTouchButton = false;
};
