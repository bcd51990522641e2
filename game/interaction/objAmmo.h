#pragma once
// An ammunition box: the rounds it holds. Used, it hands them to the player's gun (picked up
// before the gun, they wait in its reserve) and is gone; a box that makes up the difference
// (Event_SpawnAmmo) sets the amount and shows the box again.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class objAmmo : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objAmmo)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Ammo; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objAmmo>& t);
  void Action();

  int ammunitionAmount = 0;
};
