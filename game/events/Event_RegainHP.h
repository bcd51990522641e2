#pragma once
// Gives the player health back (a glass of water, a first-aid box); run by a use, not a trigger.
#include "game/events/EventAction.h"

class Player;

class Event_RegainHP : public UsableEventAction {
  NW_COMPONENT(Event_RegainHP)
 public:
  static void Describe(nw::TypeBuilder<Event_RegainHP>& t);
  void Start() override;
  EventKind kind() const override { return EventKind::RegainHP; }
  void Action() override;

  int regainHP = 1;

 private:
  nw::Ref<Player> player_;
};
