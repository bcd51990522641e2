#pragma once
// Moves the player elsewhere behind a quick blink, for good or for a while (a glimpse of another
// room, a hallway that loops back).
#include "game/events/EventAction.h"

class Player;

class Event_Teleport : public UsableEventAction {
  NW_COMPONENT(Event_Teleport)
 public:
  static void Describe(nw::TypeBuilder<Event_Teleport>& t);
  void Start() override;
  EventKind kind() const override { return EventKind::Teleport; }
  void Action() override;

  // True while a teleport runs (until the player is back, for a timed one).
  bool active() const { return active_; }

  nw::Ref<nw::GameObject> targetTransform;
  bool staticY = false;
  float timer = 0;

 private:
  nw::Routine Teleport();
  nw::Ref<Player> player_;
  nw::Vec3 originalPosition_{0.0f};
  bool active_ = false;
};
