/*
 * Fits the object's sphere collider to the main camera's far clip plane and makes it a trigger,
 * whose enter and exit events both end in Switch.
 */
#include "game/atmosphere/SphereOcclusion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/interaction/Interactable.h"

NW_REGISTER_COMPONENT(SphereOcclusion)

void SphereOcclusion::Describe(nw::TypeBuilder<SphereOcclusion>& t) {
  t.Summary(
      "Distance culling around the camera: a sphere trigger as large as the camera sees far; what comes within it "
      "is drawn, what leaves it is not.");
  t.Field("_col", &SphereOcclusion::col_);
}

void SphereOcclusion::Start() {
  col_ = GetComponent<nw::SphereCollider>();
  if (!col_) return;
  // Without a main camera the collider keeps the radius it already had.
  if (nw::Camera* camera = nw::Camera::main(engine())) col_->SetRadius(camera->farClipPlane);
  col_->SetIsTrigger(true);
}

void SphereOcclusion::Switch(nw::Collider& other, bool on) {
  nw::GameObject& object = other.gameObject();
  if (object.layer() == nw::layers::kIgnoreRaycast) return;
  // A renderer on the collider's own object settles the matter and its children are left as they
  // are; only an Interactable without one has the renderers below it switched.
  if (auto* renderer = object.GetComponent<nw::Renderer>()) {
    renderer->SetEnabled(on);
    return;
  }
  if (!object.GetComponent<Interactable>()) return;
  for (auto* renderer : object.GetComponentsInChildren<nw::Renderer>(true)) renderer->SetEnabled(on);
}
