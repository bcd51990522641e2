#pragma once
// What every event action is: a small component that does one thing when told. A trigger
// (Eventer) runs the actions on its own object kind by kind in the order of EventKind; an
// Interactable runs them in its own order when the object is used.
#include "engine/core/Reflection.h"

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
