/*
 * Answers what the groups around a widget add up to. Each query walks from the object itself up
 * through its parents to the root and reads the enabled groups on the way; nothing is cached, so a
 * changed group counts from the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Summary(
      "Fades and locks a part of the interface at once: its alpha multiplies every widget below; `interactable` "
      "and `blocksRaycasts` switch the pointer off for them.");
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Op("SetAlpha", &CanvasGroup::SetAlpha);
}

float GroupAlphaOf(const GameObject& object) {
  float a = 1;
  // A group at 0.5 on the object and another at 0.5 on its parent give 0.25; without groups the
  // result stays 1.
  for (const GameObject* g = &object; g; g = g->parent())
    for (auto* cg : g->GetComponents<CanvasGroup>())
      if (cg->enabled()) a *= cg->alpha;
  return a;
}

bool GroupInteractable(const GameObject& object) {
  for (const GameObject* g = &object; g; g = g->parent())
    for (auto* cg : g->GetComponents<CanvasGroup>())
      if (cg->enabled() && !cg->interactable) return false;
  return true;
}

bool GroupBlocksRaycasts(const GameObject& object) {
  for (const GameObject* g = &object; g; g = g->parent())
    for (auto* cg : g->GetComponents<CanvasGroup>())
      if (cg->enabled() && !cg->blocksRaycasts) return false;
  return true;
}

}  // namespace nw
