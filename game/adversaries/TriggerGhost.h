#pragma once
// A noise point: with its chance it sends the ghost to where this object is, if she can walk
// there (a dropped bottle, a scare figure, a scene call list).
#include "engine/core/Component.h"
#include "game/interaction/GhostLure.h"

class Ghost;

class TriggerGhost : public nw::Component, public GhostLure {
  NW_COMPONENT(TriggerGhost)
 public:
  static void Describe(nw::TypeBuilder<TriggerGhost>& t);
  void Awake() override;
  void TriggerGhostPosition() override;

  float possibility = 1;

 private:
  nw::Ref<Ghost> ghost_;
};
