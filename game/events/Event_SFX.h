#pragma once
// Fades a music or ambience source to a volume (the house goes quiet before a scare).
#include "game/events/EventAction.h"

class Event_SFX : public UsableEventAction {
  NW_COMPONENT(Event_SFX)
 public:
  static void Describe(nw::TypeBuilder<Event_SFX>& t);
  EventKind kind() const override { return EventKind::SFX; }
  void Action() override;

  nw::Ref<nw::GameObject> sfx;  // the object whose source fades (it carries a MusicFade)
  float volume = 1;
  float time = 1;
};
