/*
 * The joystick listener stores its latest value in axis, and Update turns that value into the
 * body's moveInput once a frame. The run button bypasses Update: its press and release go straight
 * to the body's speed calls. Start has to find the body and attach the listeners before either
 * path has an effect.
 */
#include "game/player/TouchMovement.h"

#include "engine/core/Reflection.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "game/player/RBCharacterController.h"
#include "game/player/TouchControls.h"

NW_REGISTER_COMPONENT(TouchMovement)

void TouchMovement::Describe(nw::TypeBuilder<TouchMovement>& t) {
  t.Summary(
      "Touch-screen walking: the on-screen joystick's value of this frame becomes the body controller's input; an "
      "on-screen button switches to running while held.");
  t.Field("active", &TouchMovement::active)
      .Field("axis", &TouchMovement::axis)
      .Field("moveDirection", &TouchMovement::moveDirection)
      .Field("_RBCC", &TouchMovement::rbcc)
      .Op("StartRun", &TouchMovement::StartRun)
      .Op("StopRun", &TouchMovement::StopRun);
}

void TouchMovement::Start() {
  rbcc = GetComponent<RBCharacterController>();
  BindTouchControls();
}

// The joystick and the run button stand under "Interface/TouchControls" (children 0 and 3).
void TouchMovement::BindTouchControls() {
  // Set only once controls are found, so a call that finds none can be repeated, while a call
  // after success cannot attach the listeners twice.
  if (bound_) return;
  TouchControls* controls = gameObject().GetComponentInChildren<TouchControls>(true);
  if (!controls) return;
  bound_ = true;
  // The listeners hold a Ref and test it before each use, so they do nothing once it reads as
  // empty.
  nw::Ref<TouchMovement> self(this);
  nw::Transform& root = controls->transform();
  if (root.childCount() > 0)
    if (auto* stick = root.GetChild(0)->gameObject().GetComponent<nw::TouchJoystick>())
      stick->AddMoveListener([self](nw::Vec2 v) {
        if (self) self->GrabSpeed(v);
      });
  if (root.childCount() > 3)
    if (auto* run = root.GetChild(3)->gameObject().GetComponent<nw::TouchButton>()) {
      run->AddPressListener([self] {
        if (self && self->enabled()) self->StartRun();
      });
      run->AddReleaseListener([self] {
        if (self && self->enabled()) self->StopRun();
      });
    }
}

void TouchMovement::Update() {
  RBCharacterController* body = rbcc.get();
  // Input passes only while the body is grounded and active. Otherwise a zero vector is sent,
  // which also overwrites the input of the frame before.
  if (body && body->isGrounded && body->active)
    moveDirection = nw::Vec3(axis.x, axis.y, 0);
  else
    moveDirection = nw::Vec3(0.0f);
  if (body) body->moveInput = moveDirection;
  // A joystick that stops sending stops the player in the next frame.
  axis = nw::Vec2(0.0f);
}

void TouchMovement::StartRun() {
  if (rbcc) rbcc->RunSpeed();
}

void TouchMovement::StopRun() {
  if (rbcc) rbcc->WalkSpeed();
}
