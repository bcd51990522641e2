/*
 * Copies the lightmap index and the scale-offset from one renderer to another, once, in Awake;
 * later changes to the source are not followed.
 */
#include "game/atmosphere/CopyLightmap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(CopyLightmap)

void CopyLightmap::Describe(nw::TypeBuilder<CopyLightmap>& t) {
  t.Summary(
      "A prop placed after the light was baked takes its baked lighting from a source object; without a source it "
      "is lit by no lightmap at all.");
  t.Field("_SourceLightmap", &CopyLightmap::sourceLightmap)
      .Field("_SourceRen", &CopyLightmap::sourceRen_)
      .Field("_ThisRen", &CopyLightmap::thisRen_);
}

void CopyLightmap::Awake() {
  thisRen_ = GetComponent<nw::Renderer>();
  if (!thisRen_) return;
  if (sourceLightmap) sourceRen_ = sourceLightmap->GetComponent<nw::Renderer>();
  if (sourceRen_) {
    thisRen_->lightmapIndex = sourceRen_->lightmapIndex;
    thisRen_->lightmapScaleOffset = sourceRen_->lightmapScaleOffset;
  } else {
    // Reached without a source and also when the source has no Renderer. The vector is a scale of
    // 1 with an offset of 0.
    thisRen_->lightmapIndex = -1;
    thisRen_->lightmapScaleOffset = nw::Vec4(1, 1, 0, 0);
  }
}
