#pragma once
// A fixed viewpoint, such as a peephole: the first use puts the player's eyes there, the next
// brings them back.
#include "engine/core/Reflection.h"

class Interactions;

class objCameraMove : public nw::Component {
  NW_COMPONENT(objCameraMove)
 public:
  static void Describe(nw::TypeBuilder<objCameraMove>& t);
  void Start() override;
  void Action();
  bool fixedCam() const { return fixedCam_; }

  nw::Ref<nw::GameObject> camTransform;

 private:
  nw::Ref<Interactions> interactions_;
  bool fixedCam_ = false;
};
