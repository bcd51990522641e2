/*
 * Each frame the main camera's pitch, or the flag that Action toggles, decides whether the body
 * moves. Update settles that first, then picks the walking or running speed from the pitch, and
 * last writes moveInput, so a stop decided in a frame already holds for that frame's input.
 */
#include "game/player/VRMovement.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/player/RBCharacterController.h"
#include "game/player/ViewTurn.h"

NW_REGISTER_COMPONENT(VRMovement)

void VRMovement::Describe(nw::TypeBuilder<VRMovement>& t) {
  t.Summary(
      "Gaze walking in headset play: looking down between 15 and 70 degrees walks, past 35 degrees runs; or, with "
      "UseTouchButton, the headset's touch button toggles walking.");
  t.Field("_Walkmode", &VRMovement::walkmode)
      .Field("allowMovement", &VRMovement::allowMovement)
      .Field("_RBCC", &VRMovement::rbcc)
      .Field("moveForward", &VRMovement::moveForward)
      .Field("UseTouchButton", &VRMovement::UseTouchButton)
      .Op("SetMove", &VRMovement::SetMove)
      .Op("Action", &VRMovement::Action)
      .Op("AllowMovement", &VRMovement::AllowMovement);
}

void VRMovement::Start() {
  rbcc = GetComponent<RBCharacterController>();
  if (rbcc) rbcc->SetSpeed(0);
  walkmode = true;
}

float VRMovement::ViewPitch() const {
  nw::Camera* cam = nw::Camera::main(engine());
  // Without a main camera the pitch reads 0, below the walking band, so gaze walking stops.
  return cam ? view::ViewPitch(cam->transform()) : 0.0f;
}

void VRMovement::Update() {
  RBCharacterController* body = rbcc.get();
  if (!body) return;
  if (!allowMovement) {
    // The input is zeroed every frame while movement is forbidden. moveForward and walkmode keep
    // their values, so Update carries on from them once it is allowed again.
    body->moveInput = nw::Vec3(0.0f);
    return;
  }
  const float pitch = ViewPitch();
  if (!UseTouchButton) {
    const bool walking = moveForward;
    // A pitch of 20 starts walking and 80 ends it. Looking up by 10 degrees reads as 350, which is
    // past 70 and so stops as well.
    if (!walking && pitch >= MaxWalkAngle && pitch <= MinRunAngle)
      moveForward = true;
    else if (walking && (pitch <= MaxWalkAngle || pitch >= MinRunAngle))
      SetMove(false);
  }
  // walkmode remembers the last choice, so a fade starts on the change and not on every frame: a
  // pitch of 40 starts one fade to running, and coming back to 30 starts one to walking.
  if (walkmode && pitch >= MinWalkAngle && pitch <= MinRunAngle) {
    walkmode = false;
    body->FadeToSpeed(false, 0.8f);
    nw::Log::Info("RunMode");
  } else if (!walkmode && pitch >= MaxWalkAngle && pitch <= MinWalkAngle) {
    walkmode = true;
    body->FadeToSpeed(true, 0.8f);
    nw::Log::Info("WalkMode");
  }
  if (moveForward) {
    nw::Camera* cam = nw::Camera::main(engine());
    // Looking down makes d.y negative, so its sign is flipped: at 30 degrees down, -d.y is 0.5.
    const nw::Vec3 d = cam ? view::ViewRotation(cam->transform()) * nw::math::kForward
                           : transform().forward();
    // Looking further down pushes harder, until the speed cap holds it.
    body->moveInput = nw::Vec3(0, -d.y, d.z);
  } else {
    body->moveInput = nw::Vec3(0.0f);
  }
}

void VRMovement::SetMove(bool newState) {
  moveForward = newState;
  if (!newState && rbcc) rbcc->SetSpeed(0);
}

void VRMovement::Action() {
  // Stopping goes through SetMove because the speed must fall to 0 too; starting only sets the
  // flag.
  if (moveForward)
    SetMove(false);
  else
    moveForward = true;
}
