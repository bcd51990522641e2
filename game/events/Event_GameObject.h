#pragma once
// Switches an object on or off (a lamp goes out, a note appears on the table).
#include "game/events/EventAction.h"

class Event_GameObject : public UsableEventAction {
  NW_COMPONENT(Event_GameObject)
 public:
  static void Describe(nw::TypeBuilder<Event_GameObject>& t);
  EventKind kind() const override { return EventKind::GameObject; }
  void Action() override;

  bool state = true;
  nw::Ref<nw::GameObject> target;
};
