#pragma once
// On the player's camera: a 20 m ray from the centre of the view, every frame, that tells the
// look targets of scripted events (objects tagged "EventRaycast") when they are looked at. A
// target becomes looked at only when the ray comes to it from something unmarked (or nothing).
#include "engine/core/Reflection.h"

namespace nw {
class Camera;
}
class EventerRaycast;

class CamRaycastEvent : public nw::Component {
  NW_COMPONENT(CamRaycastEvent)
 public:
  static void Describe(nw::TypeBuilder<CamRaycastEvent>& t);
  void Awake() override;
  void Update() override;

  bool lookingAtMarked() const { return activated_; }

 private:
  nw::Ref<nw::Camera> cam_;
  bool activated_ = false;
  nw::Ref<EventerRaycast> lastEventer_;
};
