#pragma once
// An object the player picks up to look at closely (a photograph, a note), turning it in the hands.
#include "engine/core/Reflection.h"

class Interactions;

class objWatchable : public nw::Component {
  NW_COMPONENT(objWatchable)
 public:
  static void Describe(nw::TypeBuilder<objWatchable>& t);
  void Start() override;
  void Action();

  bool rotateOnPickup = true;

 private:
  nw::Ref<Interactions> interactions_;
};
