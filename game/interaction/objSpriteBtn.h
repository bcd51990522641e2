#pragma once
// A button in the world (a doorbell, a keypad key): using it runs its call list.
#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "game/interaction/InteractionBehaviour.h"

class objSpriteBtn : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objSpriteBtn)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::SpriteBtn; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objSpriteBtn>& t);
  void Action() { myEvent.Invoke(); }

  nw::CallList myEvent;
};
