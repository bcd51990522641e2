#pragma once
// Plays one clip on an object's simple clip player (a picture swinging, a chair rocking).
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "game/events/EventAction.h"

namespace nw {
class Animation;
}

class Event_Animation : public UsableEventAction {
  NW_COMPONENT(Event_Animation)
 public:
  static void Describe(nw::TypeBuilder<Event_Animation>& t);
  void Awake() override;
  EventKind kind() const override { return EventKind::Animation; }
  void Action() override;

  nw::Ref<nw::GameObject> animationObject;
  std::shared_ptr<const nw::AnimationClip> animationClip;

 private:
  nw::Ref<nw::Animation> animation_;
};
