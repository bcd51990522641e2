/*
 * Pairs the renderers under two hierarchies by their place in two lists and copies the lightmap
 * values across each pair. Awake fills the lists and copies once; ResetLightmaps works on the
 * target list alone.
 */
#include "game/atmosphere/CopyLightmapChildren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(CopyLightmapChildren)

void CopyLightmapChildren::Describe(nw::TypeBuilder<CopyLightmapChildren>& t) {
  t.Summary(
      "A duplicated piece of the house takes the baked lighting of its original, renderer by renderer in hierarchy "
      "order; the two must match.");
  t.Field("_SourceLightmap", &CopyLightmapChildren::sourceLightmap)
      .Field("_SourceRen", &CopyLightmapChildren::sourceRen_)
      .Field("_TargetRen", &CopyLightmapChildren::targetRen_)
      .Op("ResetLightmaps", &CopyLightmapChildren::ResetLightmaps);
}

void CopyLightmapChildren::Awake() {
  // The targets are gathered before the source is checked, so ResetLightmaps has them to work on
  // even when no source is set.
  for (auto* r : gameObject().GetComponentsInChildren<nw::Renderer>(true)) targetRen_.emplace_back(r);
  if (!sourceLightmap) return;
  for (auto* r : sourceLightmap->GetComponentsInChildren<nw::Renderer>(true)) sourceRen_.emplace_back(r);
  // Pairs are matched by index alone, so with 5 renderers against 4 a wrong pair could not be told
  // from a right one. Nothing is copied then, and the targets keep their values.
  if (sourceRen_.size() != targetRen_.size()) {
    nw::Log::Error("CopyLightmaps: Source and Target Objects not matching on: " + name());
    return;
  }
  for (size_t i = 0; i < targetRen_.size(); ++i) {
    if (!targetRen_[i] || !sourceRen_[i]) continue;
    targetRen_[i]->lightmapIndex = sourceRen_[i]->lightmapIndex;
    targetRen_[i]->lightmapScaleOffset = sourceRen_[i]->lightmapScaleOffset;
  }
}

void CopyLightmapChildren::ResetLightmaps() {
  for (const auto& r : targetRen_) {
    if (!r) continue;
    r->lightmapIndex = -1;
    r->lightmapScaleOffset = nw::Vec4(1, 1, 0, 0);
  }
}
