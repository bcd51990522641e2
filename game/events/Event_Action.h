#pragma once
// An event action that runs a list of calls set up in the scene (a subtitle, a save, a stage).
#include "engine/core/CallList.h"
#include "game/events/EventAction.h"

class Event_Action : public UsableEventAction {
  NW_COMPONENT(Event_Action)
 public:
  static void Describe(nw::TypeBuilder<Event_Action>& t);
  EventKind kind() const override { return EventKind::Action; }
  void Action() override { actionEvent.Invoke(); }

  nw::CallList actionEvent;
};
