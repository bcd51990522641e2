/*
 * Start records the mesh renderers with their lightmap indices and starts FlickerLoop, a coroutine
 * that alternates between EnableLightmaps and DisableLightmaps. Both methods go through the
 * recorded lists and skip renderers that are gone.
 */
#include "game/atmosphere/FlickerLightmapsChildren.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"

NW_REGISTER_COMPONENT(FlickerLightmapsChildren)

void FlickerLightmapsChildren::Describe(nw::TypeBuilder<FlickerLightmapsChildren>& t) {
  t.Summary(
      "A baked lamp that fails: the baked lighting of the renderers below it goes out and comes back at random "
      "intervals.");
  t.Field("_minLightTime", &FlickerLightmapsChildren::minLightTime)
      .Field("_maxLightTime", &FlickerLightmapsChildren::maxLightTime)
      .Field("_minFlickerTime", &FlickerLightmapsChildren::minFlickerTime)
      .Field("_maxFlickerTime", &FlickerLightmapsChildren::maxFlickerTime)
      .Field("MRs", &FlickerLightmapsChildren::mrs_)
      .Field("LightmapIndexes", &FlickerLightmapsChildren::lightmapIndexes_)
      .Op("EnableLightmaps", &FlickerLightmapsChildren::EnableLightmaps)
      .Op("DisableLightmaps", &FlickerLightmapsChildren::DisableLightmaps);
}

void FlickerLightmapsChildren::Start() {
  for (auto* r : gameObject().GetComponentsInChildren<nw::MeshRenderer>(true)) {
    mrs_.emplace_back(r);
    // Filled in step with mrs_, so that slot i means the same renderer in both lists. The index
    // must be stored before the loop starts, because DisableLightmaps overwrites it.
    lightmapIndexes_.push_back(r->lightmapIndex);
  }
  StartRoutine(FlickerLoop());
}

void FlickerLightmapsChildren::EnableLightmaps() {
  for (size_t i = 0; i < mrs_.size(); ++i) {
    if (mrs_[i]) mrs_[i]->lightmapIndex = lightmapIndexes_[i];
  }
}

void FlickerLightmapsChildren::DisableLightmaps() {
  for (const auto& r : mrs_) {
    // The scale-offset is left alone, so writing the index back is enough to restore the lighting.
    if (r) r->lightmapIndex = -1;
  }
}

nw::Routine FlickerLightmapsChildren::FlickerLoop() {
  nw::Random& random = engine().random();
  for (;;) {
    // In the first round this wait passes with the lighting still as recorded; from the second
    // round on it is the dark span, and the wait after it is the lit one.
    co_await nw::Wait(random.Range(minFlickerTime, maxFlickerTime));
    EnableLightmaps();
    co_await nw::Wait(random.Range(minLightTime, maxLightTime));
    DisableLightmaps();
    co_await nw::NextFrame();
  }
}
