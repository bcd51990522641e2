/*
 * Switches the player's view between a fixed place and its normal one through Interactions, which
 * it looks up once at start. A flag here remembers which way the next use goes.
 */
#include "game/interaction/objCameraMove.h"

#include "engine/core/Scene.h"
#include "game/interaction/Interactions.h"

NW_REGISTER_COMPONENT(objCameraMove)

void objCameraMove::Describe(nw::TypeBuilder<objCameraMove>& t) {
  t.Summary(
      "A fixed viewpoint, such as a peephole: the first use puts the player's eyes there, the next brings them "
      "back.");
  t.Field("_CamTransform", &objCameraMove::camTransform)
      .Means("the viewpoint the camera moves to")
      .Field("_fixedCam", &objCameraMove::fixedCam_)
      .Op("Action", &objCameraMove::Action);
}

void objCameraMove::Start() {
  if (nw::GameObject* p = scene().FindWithTag("Playr")) interactions_ = p->GetComponentInChildren<Interactions>(true);
}

void objCameraMove::Action() {
  if (!interactions_) return;
  if (!fixedCam_) {
    // Leaving before the flag flips matters: otherwise the next use would release a camera that
    // was never fixed.
    if (!camTransform) return;
    interactions_->FixedCam(camTransform.get());
  } else {
    interactions_->FixedCamOff();
  }
  fixedCam_ = !fixedCam_;
}
