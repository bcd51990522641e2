#pragma once
// Touch-screen walking: the on-screen joystick's value of this frame becomes the body
// controller's input; an on-screen button switches to running while held.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RBCharacterController;

class TouchMovement : public nw::Component {
  NW_COMPONENT(TouchMovement)
 public:
  static void Describe(nw::TypeBuilder<TouchMovement>& t);

  void Start() override;
  void Update() override;

  // The joystick sends its value every frame while it is held.
  void GrabSpeed(nw::Vec2 newAxis) { axis = newAxis; }
  void StartRun();
  void StopRun();

  bool active = true;
  nw::Vec2 axis{0.0f};
  nw::Vec3 moveDirection{0.0f};
  nw::Ref<RBCharacterController> rbcc;

 private:
  void BindTouchControls();
  bool bound_ = false;
};
