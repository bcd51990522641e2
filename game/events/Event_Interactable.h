#pragma once
// Locks, unlocks or removes an interactable object (the front door locks itself, a drawer frees).
#include "game/events/EventAction.h"

class Interactable;

class Event_Interactable : public UsableEventAction {
  NW_COMPONENT(Event_Interactable)
 public:
  static void Describe(nw::TypeBuilder<Event_Interactable>& t);
  EventKind kind() const override { return EventKind::Interactable; }
  void Action() override;

  nw::Ref<Interactable> target;
  bool lock = false, unlock = false, destroy = false;
};
