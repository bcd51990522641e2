/*
 * Passes caption text and visibility on to the Text component found on its own object at waking;
 * without one, the calls do nothing.
 */
#include "game/interaction/Underline.h"

#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Underline)

void Underline::Describe(nw::TypeBuilder<Underline>& t) {
  t.Summary(
      "The caption under the reticle: the name of what the player looks at, or \"Unlock ...\" when the player "
      "carries what opens it.");
  t.Op("UpdateText", &Underline::UpdateText)
      .Op("ShowText", &Underline::ShowText)
      .Op("HideText", &Underline::HideText);
}

void Underline::Awake() { tex = GetComponent<nw::Text>(); }

void Underline::UpdateText(std::string newtext) {
  // Visibility is not checked, so the words can be changed while the caption is hidden.
  if (tex) tex->SetText(std::move(newtext));
}

void Underline::ShowText() {
  if (tex) tex->SetEnabled(true);
}

void Underline::HideText() {
  if (tex) tex->SetEnabled(false);
}
