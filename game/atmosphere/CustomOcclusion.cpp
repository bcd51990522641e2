/*
 * Start collects the CO_SwitchRenderer components of the object, and Switch calls Action on each
 * of them. The trigger handler, triggerOnStart and the registered operation all lead to Switch.
 */
#include "game/atmosphere/CustomOcclusion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/atmosphere/CO_SwitchRenderer.h"

NW_REGISTER_COMPONENT(CustomOcclusion)

void CustomOcclusion::Describe(nw::TypeBuilder<CustomOcclusion>& t) {
  t.Summary(
      "A room switch: when the player walks into its trigger volume (or at start, if asked), every renderer group "
      "on its object (CO_SwitchRenderer) is switched.");
  t.Field("CO_SwitchRenderers", &CustomOcclusion::switchRenderers_)
      .Field("_TriggerOnStart", &CustomOcclusion::triggerOnStart)
      .Op("Switch", &CustomOcclusion::Switch);
}

void CustomOcclusion::Start() {
  // Emptied first so that a component already in the list is not added twice, which would give it
  // two Action calls in one Switch.
  switchRenderers_.clear();
  for (auto* s : gameObject().GetComponents<CO_SwitchRenderer>()) switchRenderers_.emplace_back(s);
  if (triggerOnStart) Switch();
}

void CustomOcclusion::OnTriggerEnter(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr")) Switch();
}

void CustomOcclusion::Switch() {
  for (const auto& s : switchRenderers_) {
    if (s) s->Action();
  }
}
