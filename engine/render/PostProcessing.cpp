/*
 * Connects a camera to a shared effects record by profile name. The record is looked up on each
 * call of active(), so a changed profile name takes effect at the next call.
 */
#include "engine/render/PostProcessing.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace nw {

NW_REGISTER_COMPONENT(PostProcessing)

void PostProcessing::Describe(TypeBuilder<PostProcessing>& t) {
  t.Summary(
      "A camera's post-processing: while enabled, the drawing backend applies the named shared record of "
      "RenderSettings (bloom, blur, vignette, ...) that the settings object writes.");
  t.Field("profile", &PostProcessing::profile);
}

const PostProcessSettings* PostProcessing::active() const {
  if (!isActiveAndEnabled()) return nullptr;
  // No render world also gives null, so callers need one check for every case.
  RenderWorld* w = RenderWorld::Of(engine());
  return w ? w->settings().findPostProcess(profile) : nullptr;
}

}  // namespace nw
