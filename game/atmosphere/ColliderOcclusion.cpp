/*
 * Builds the trigger volume in Start and reports each prop's entry and exit to its
 * OcclusionObject. Both events go through Count, which differs only in the flag it passes on.
 */
#include "game/atmosphere/ColliderOcclusion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/atmosphere/OcclusionObject.h"

NW_REGISTER_COMPONENT(ColliderOcclusion)

void ColliderOcclusion::Describe(nw::TypeBuilder<ColliderOcclusion>& t) {
  t.Summary(
      "The camera's view volume, on the player's camera rig: a convex trigger in the shape of the view mesh of its "
      "object; props with an OcclusionObject are drawn while they are inside it.");
  t.Field("_col", &ColliderOcclusion::col_);
}

void ColliderOcclusion::Start() {
  col_ = gameObject().AddComponent<nw::MeshCollider>();
  if (!col_) return;
  // Without a mesh filter the collider is still made a convex trigger, but no mesh is assigned to
  // it here.
  if (auto* filter = GetComponent<nw::MeshFilter>()) col_->SetSharedMesh(filter->mesh);
  col_->SetConvex(true);
  col_->SetIsTrigger(true);
}

void ColliderOcclusion::Count(nw::Collider& other, bool add) {
  // The same filter serves entry and exit, so a prop whose layer stays the same gets both calls or
  // neither.
  if (other.gameObject().layer() == nw::layers::kIgnoreRaycast) return;
  if (auto* occluded = other.GetComponent<OcclusionObject>()) occluded->UpdateCol(add);
}
