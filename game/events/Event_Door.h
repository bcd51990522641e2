#pragma once
// Drives a door to a wanted state: open or shut, locked or not (a door slams behind the player).
#include "game/events/EventAction.h"

class objDoor;

class Event_Door : public UsableEventAction {
  NW_COMPONENT(Event_Door)
 public:
  static void Describe(nw::TypeBuilder<Event_Door>& t);
  EventKind kind() const override { return EventKind::Door; }
  void Action() override;

  nw::Ref<objDoor> door;
  bool open = false;
  bool lock = false;
};
