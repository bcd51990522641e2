#pragma once
// Fades and locks a whole part of the interface at once: its alpha multiplies every widget below,
// `interactable` false makes the buttons and sliders below ignore the pointer, and
// `blocksRaycasts` false lets touches pass through to what lies underneath.
#include "engine/core/Component.h"

namespace nw {

class CanvasGroup : public Component {
  NW_COMPONENT(CanvasGroup)
 public:
  static void Describe(TypeBuilder<CanvasGroup>& t);
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  void SetAlpha(float a) { alpha = a; }
};

// Products over the enabled groups on the object and above it.
float GroupAlphaOf(const GameObject& object);
bool GroupInteractable(const GameObject& object);
bool GroupBlocksRaycasts(const GameObject& object);

}  // namespace nw
