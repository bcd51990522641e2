#pragma once
// Fades every material of an object and its children in or out (a figure that dissolves).
#include <vector>

#include "game/events/EventAction.h"

namespace nw {
class Renderer;
}

class Event_Fade : public EventAction {
  NW_COMPONENT(Event_Fade)
 public:
  static void Describe(nw::TypeBuilder<Event_Fade>& t);
  void Awake() override;
  EventKind kind() const override { return EventKind::Fade; }
  void Action() override;

  nw::Ref<nw::GameObject> target;
  bool fadeIn = false;
  float time = 1;
  float delay = 0;

 private:
  nw::Routine Fade();
  std::vector<nw::Ref<nw::Renderer>> renderers_;
};
