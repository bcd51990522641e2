#pragma once
// A spot to crouch and stand up again (under a table, behind a low wall): its places are read by
// the player's posture change; using it does nothing more.
#include "engine/core/Reflection.h"

class objCrouch : public nw::Component {
  NW_COMPONENT(objCrouch)
 public:
  static void Describe(nw::TypeBuilder<objCrouch>& t);
  void Action() {}

  nw::Ref<nw::GameObject> crouchPosition, standPosition;
  bool modifyYPositionForCrouch = false, modifyYPositionForStand = false;
};
