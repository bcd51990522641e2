/*
 * Collects the renderers once in Awake and sets them all to one state in Action. Renderers added
 * under the object later are not in the list.
 */
#include "game/atmosphere/CO_SwitchRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"

NW_REGISTER_COMPONENT(CO_SwitchRenderer)

void CO_SwitchRenderer::Describe(nw::TypeBuilder<CO_SwitchRenderer>& t) {
  t.Summary(
      "One group of renderers a room switch (CustomOcclusion) turns on or off: the mesh renderers of `go` and "
      "everything under it.");
  t.Field("_Enable", &CO_SwitchRenderer::enable)
      .Field("_GO", &CO_SwitchRenderer::go)
      .Field("_Rens", &CO_SwitchRenderer::rens_)
      .Op("Action", &CO_SwitchRenderer::Action);
}

void CO_SwitchRenderer::Awake() {
  if (!go) return;
  for (auto* r : go->GetComponentsInChildren<nw::MeshRenderer>(true)) rens_.emplace_back(r);
}

void CO_SwitchRenderer::Action() {
  if (!go || rens_.empty()) return;
  for (const auto& r : rens_) {
    // The enable field is the state to reach, not a toggle, so repeating Action changes nothing
    // further.
    if (r && r->enabled() != enable) r->SetEnabled(enable);
  }
}
