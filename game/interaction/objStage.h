#pragma once
// A lever, a switch, a last door: using it moves the story on, to the next stage or to a given one.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class Management;

class objStage : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objStage)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Stage; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objStage>& t);
  void Start() override;
  void Action();

  int nextStage = 0;  // 0 or less: the next stage

 private:
  nw::Ref<Management> myMan_;
};
