#pragma once
// An ammunition box: the rounds it holds. Using it does nothing by itself; the scene hands the
// amount to the gun, and a box that makes up the difference (Event_SpawnAmmo) keeps it.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class objAmmo : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objAmmo)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Ammo; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objAmmo>& t);
  void Action() {}

  int ammunitionAmount = 0;
};
