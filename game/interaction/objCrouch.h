#pragma once
// A spot to crouch and stand up again (under a table, behind a low wall): its places are read by
// the player's posture change; using it does nothing more.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class objCrouch : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objCrouch)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Crouch; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objCrouch>& t);
  void Action() {}

  nw::Ref<nw::GameObject> crouchPosition, standPosition;
  bool modifyYPositionForCrouch = false, modifyYPositionForStand = false;
};
