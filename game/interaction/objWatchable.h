#pragma once
// An object the player picks up to look at closely (a photograph, a note), turning it in the hands.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class Interactions;

class objWatchable : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objWatchable)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Watchable; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objWatchable>& t);
  void Start() override;
  void Action();

  bool rotateOnPickup = true;

 private:
  nw::Ref<Interactions> interactions_;
};
