#include "game/player/DependOnInputMode.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "game/player/InteractionParts.h"

NW_REGISTER_COMPONENT(DependOnInputMode)

void DependOnInputMode::Describe(nw::TypeBuilder<DependOnInputMode>& t) {
  t.Summary(
      "Hides its object unless the game runs in the given input mode (0 developer, 1 touch, 2..5 headset modes).");
  t.Field("_InputMode", &DependOnInputMode::inputMode);
}

// Checked in the first frame rather than at start: by then the level has set the input mode up,
// whichever component started first.
void DependOnInputMode::Update() {
  if (checked_) return;
  checked_ = true;
  SetEnabled(false);
  nw::GameObject* player = scene().FindWithTag("Playr");
  interactions = player ? player->GetComponentInChildren<InteractionRig>(true) : nullptr;
  if (!interactions || interactions->inputMode() != inputMode) gameObject().SetActive(false);
}
