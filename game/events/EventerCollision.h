#pragma once
// The volume of a scripted event: tells its Eventer (on this object or above it) when the player
// walks in and out.
#include "engine/core/Reflection.h"

class Eventer;

class EventerCollision : public nw::Component {
  NW_COMPONENT(EventerCollision)
 public:
  static void Describe(nw::TypeBuilder<EventerCollision>& t);
  void Awake() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  bool inside() const { return activated_; }

 private:
  bool activated_ = false;
  nw::Ref<Eventer> event_;
};
