#pragma once
// What every event action is: a small component that does one thing when told. A trigger
// (Eventer) runs the actions on its own object kind by kind in the order of EventKind; an
// Interactable runs those that a use may run (UsableEventAction) in its own order.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

// In the order a trigger runs them. A trigger never runs RegainHP (only a use does).
enum class EventKind {
  Animation, Audio, Door, GameObject, MoveObject, SpawnAmmo, Interactable, Fade, JumpScare,
  Teleport, Action, SFX, RegainHP,
};

class EventAction : public nw::Component {
 public:
  virtual EventKind kind() const = 0;
  virtual void Action() = 0;
};

// An action that a use of the object runs too: its kind in the Interactable's order, and the use
// simply runs it. Fades, scares and ammunition boxes are run by triggers only.
class UsableEventAction : public EventAction, public InteractionBehaviour {
 public:
  BehaviourKind behaviourKind() const override;
  void OnUse(const UseContext&) override { Action(); }
};
