/*
 * Counts how many of the object's colliders are in view and switches its renderers when the count
 * leaves zero or returns to it. UpdateCol() takes one change at a time from its caller, so each
 * entry needs a matching exit or the count drifts.
 */
#include "game/atmosphere/OcclusionObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(OcclusionObject)

void OcclusionObject::Describe(nw::TypeBuilder<OcclusionObject>& t) {
  t.Summary(
      "A prop drawn only while at least one of its colliders is inside the camera's view volume (see "
      "ColliderOcclusion); hidden from its start until then.");
  t.Field("_rens", &OcclusionObject::rens_)
      .Field("_cols", &OcclusionObject::cols_)
      .Field("_colInSight", &OcclusionObject::colInSight_)
      .Field("_Visible", &OcclusionObject::visible_)
      .Op("Show", &OcclusionObject::Show)
      .Op("Hide", &OcclusionObject::Hide);
}

void OcclusionObject::Start() {
  for (auto* r : gameObject().GetComponents<nw::Renderer>()) rens_.emplace_back(r);
  for (auto* c : gameObject().GetComponents<nw::Collider>()) cols_.emplace_back(c);
  if (colInSight_ > 0) return;  // already counted in view before its start
  Hide();
}

void OcclusionObject::UpdateCol(bool add) {
  colInSight_ += add ? 1 : -1;
  UpdateVisibility();
}

void OcclusionObject::UpdateVisibility() {
  // Acts only on a change of state: going from 2 colliders to 1 touches no renderer, going from 1
  // to 0 hides them.
  if (colInSight_ > 0 && !visible_) Show();
  if (colInSight_ <= 0 && visible_) Hide();
}

void OcclusionObject::SetRenderers(bool on) {
  for (const auto& r : rens_) {
    // A renderer may have been destroyed since Start() gathered it.
    if (r) r->SetEnabled(on);
  }
  visible_ = on;
}

void OcclusionObject::Show() { SetRenderers(true); }
void OcclusionObject::Hide() { SetRenderers(false); }
