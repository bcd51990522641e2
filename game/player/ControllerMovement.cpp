/*
 * Turns gamepad axes or held keys into a move vector once a frame and hands it to the
 * RBCharacterController on the same object. Input counts only while that body is grounded and
 * active; otherwise the vector is zero. The two axis fields are a scratch sum, filled and cleared
 * within each Update.
 */
#include "game/player/ControllerMovement.h"

#include "game/flow/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "game/player/Player.h"
#include "game/player/RBCharacterController.h"

NW_REGISTER_COMPONENT(ControllerMovement)

void ControllerMovement::Describe(nw::TypeBuilder<ControllerMovement>& t) {
  t.Summary(
      "Walking by gamepad axes or by keys: the developer mode's keyboard and the headset-with-gamepad mode's "
      "taught layout.");
  t.Field("xAxis", &ControllerMovement::xAxis)
      .Field("yAxis", &ControllerMovement::yAxis)
      .Field("xAxisInv", &ControllerMovement::xAxisInv)
      .Field("yAxisInv", &ControllerMovement::yAxisInv)
      .Field("btnFire1", &ControllerMovement::btnFire1)
      .Field("btnFire2", &ControllerMovement::btnFire2)
      .Field("btnUp", &ControllerMovement::btnUp)
      .Field("btnDown", &ControllerMovement::btnDown)
      .Field("btnLeft", &ControllerMovement::btnLeft)
      .Field("btnRight", &ControllerMovement::btnRight)
      .Field("useAxis", &ControllerMovement::useAxis)
      .Field("horizontalAxis", &ControllerMovement::horizontalAxis)
      .Field("verticalAxis", &ControllerMovement::verticalAxis)
      .Field("moveDirection", &ControllerMovement::moveDirection)
      .Field("_RBCC", &ControllerMovement::rbcc)
      .Field("active", &ControllerMovement::active)
      .Field("_Player", &ControllerMovement::player)
      .Field("arrowKeys", &ControllerMovement::arrowKeys);
}

void ControllerMovement::Start() {
  rbcc = GetComponent<RBCharacterController>();
  player = GetComponent<Player>();
}

void ControllerMovement::Update() {
  RBCharacterController* body = rbcc.get();
  const nw::Input* input = nw::Input::Of(engine());
  if (body && input && body->isGrounded && body->active) {
    if (useAxis) {
      horizontalAxis = input->GetAxisRaw(xAxis) * (xAxisInv ? -1.0f : 1.0f);
      verticalAxis = input->GetAxisRaw(yAxis) * (yAxisInv ? -1.0f : 1.0f);
    } else {
      // The arrows walk as well in developer mode; a taught headset gamepad keeps its own keys.
      const bool arrows = arrowKeys && !(player && player->useVR);
      // Keyboard play walks with the player's own keys, so a change in the menu counts at once.
      if (const Settings* keys = arrows ? Settings::instance() : nullptr) {
        // These overwrite the scene's key codes each frame. With no Settings object the scene's
        // codes stay in use, and the arrows still work.
        btnUp = keys->keyForward, btnDown = keys->keyBack, btnLeft = keys->keyLeft, btnRight = keys->keyRight;
        btnFire2 = keys->keyRun;
      }
      // Code 0 means no key is bound. A bound key and its arrow held together count once, so the
      // sum never gets 2 from one direction.
      auto held = [&](int key, nw::KeyCode arrow) {
        return (key != 0 && input->GetKey(key)) || (arrows && input->GetKey(arrow));
      };
      // Opposite keys cancel: forward and back together give 0. Forward with right gives (1, 1,
      // 0), which is passed on without being normalised.
      if (held(btnUp, nw::KeyCode::UpArrow)) verticalAxis += 1;
      if (held(btnDown, nw::KeyCode::DownArrow)) verticalAxis -= 1;
      if (held(btnLeft, nw::KeyCode::LeftArrow)) horizontalAxis -= 1;
      if (held(btnRight, nw::KeyCode::RightArrow)) horizontalAxis += 1;
    }
    // Run or walk is chosen again on every grounded frame, so letting go of the key ends the run;
    // in the air neither call is made.
    if (btnFire2 != 0 && input->GetKey(btnFire2))
      body->RunSpeed();
    else
      body->WalkSpeed();
    moveDirection = nw::Vec3(horizontalAxis, verticalAxis, 0);
  } else {
    moveDirection = nw::Vec3(0.0f);
  }
  // Written even when zero, or the body would keep the last direction after the keys are released.
  if (body && body->enabled()) body->moveInput = moveDirection;
  // The key branch adds to these fields, so without the reset a held key would grow the vector
  // every frame.
  horizontalAxis = 0;
  verticalAxis = 0;
}
