#pragma once
// Shows an object for a moment (a figure at the end of the corridor), hidden until then.
#include "game/events/EventAction.h"

class Event_JumpScare : public EventAction {
  NW_COMPONENT(Event_JumpScare)
 public:
  static void Describe(nw::TypeBuilder<Event_JumpScare>& t);
  void Awake() override;
  EventKind kind() const override { return EventKind::JumpScare; }
  void Action() override;

  nw::Ref<nw::GameObject> target;
  float time = 1;
  float delay = 0;

 private:
  nw::Routine Show();
};
