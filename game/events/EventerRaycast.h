#pragma once
// The look target of a scripted event (its collider tagged "EventRaycast"): tells its Eventer
// when the player's view ray comes onto it and goes off it (CamRaycastEvent).
#include "engine/core/Reflection.h"

class Eventer;

class EventerRaycast : public nw::Component {
  NW_COMPONENT(EventerRaycast)
 public:
  static void Describe(nw::TypeBuilder<EventerRaycast>& t);
  void Awake() override;

  void Activate();
  void Deactivate();
  bool lookedAt() const { return activated_; }

 private:
  bool activated_ = false;
  nw::Ref<Eventer> event_;
};
