#pragma once
// A fixed viewpoint, such as a peephole: the first use puts the player's eyes there, the next
// brings them back.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class Interactions;

class objCameraMove : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objCameraMove)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::CameraMove; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objCameraMove>& t);
  void Start() override;
  void Action();
  bool fixedCam() const { return fixedCam_; }

  nw::Ref<nw::GameObject> camTransform;

 private:
  nw::Ref<Interactions> interactions_;
  bool fixedCam_ = false;
};
