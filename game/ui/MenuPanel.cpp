/*
 * Registers the menu page component with the engine and describes its back calls and first choice
 * as named fields.
 */
#include "game/ui/MenuPanel.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(MenuPanel)

void MenuPanel::Describe(nw::TypeBuilder<MenuPanel>& t) {
  t.Summary(
      "A page of a menu that the keyboard and the gamepad can walk: its buttons and sliders are the choices, and "
      "the back key (Escape, the pad's B) runs `onBack`.");
  t.Field("onBack", &MenuPanel::onBack).Field("firstSelected", &MenuPanel::firstSelected);
}
