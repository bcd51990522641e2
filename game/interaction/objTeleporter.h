#pragma once
// A door or hatch that moves the player to another place (through a crawl space, crouching),
// after an optional wait; a new use replaces a teleport still waiting.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class Player;

class objTeleporter : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objTeleporter)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Teleporter; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objTeleporter>& t);
  void Start() override;
  void Action();

  nw::Ref<nw::GameObject> target;
  bool modifyYPosition = false;
  bool crouch = false;
  float crouchHeight = 0.4f;
  bool lockMovement = false;
  float waitSeconds = 0;

 private:
  nw::Routine TeleportAfterWait();
  nw::Ref<Player> playr_;
  nw::RoutineHandle pending_;
};
