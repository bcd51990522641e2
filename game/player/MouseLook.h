#pragma once
// Developer-mode mouse look: the mouse turns the head (yaw) and the camera (pitch), at the
// sensitivity and with the invert-Y of the player's settings when a settings object exists.
#include "engine/core/Component.h"

class MouseLook : public nw::Component {
  NW_COMPONENT(MouseLook)
 public:
  static void Describe(nw::TypeBuilder<MouseLook>& t);

  void Update() override;

  float sensitivity = 1;  // degrees per unit of the "Mouse X" / "Mouse Y" axes
  bool invertY = false;
};
