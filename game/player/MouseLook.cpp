#include "game/player/MouseLook.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "game/flow/Settings.h"
#include "game/player/ControllerMovement.h"
#include "game/player/Player.h"
#include "game/player/RBCharacterController.h"
#include "game/player/ViewTurn.h"

NW_REGISTER_COMPONENT(MouseLook)

void MouseLook::Describe(nw::TypeBuilder<MouseLook>& t) {
  t.Summary(
      "Developer-mode mouse look: the mouse turns the head (yaw) and the camera (pitch), at the sensitivity and "
      "with the invert-Y of the player's settings when a settings object exists.");
  t.Field("sensitivity", &MouseLook::sensitivity).Field("invertY", &MouseLook::invertY);
}

void MouseLook::Update() {
  const nw::Input* input = nw::Input::Of(engine());
  // A menu that lets the pointer go has the mouse to itself.
  if (!input || !input->pointerCaptured()) return;
  // Only in developer mode (the keyboard driver on, no headset) and while the player has control.
  const auto* keys = GetComponent<ControllerMovement>();
  const auto* player = GetComponent<Player>();
  const auto* body = GetComponent<RBCharacterController>();
  if (!keys || !keys->isActiveAndEnabled() || (player && player->useVR) || (body && !body->active)) return;
  // The player's settings, when there are any, are the ones that count.
  if (const Settings* s = Settings::instance()) {
    sensitivity = s->mouseSensitivity;
    invertY = s->invertMouseY;
  }
  const float yaw = input->GetAxisRaw("Mouse X") * sensitivity;
  const float up = input->GetAxisRaw("Mouse Y") * sensitivity;
  if (yaw == 0 && up == 0) return;
  view::Turn(gameObject(), yaw, invertY ? up : -up);
}
