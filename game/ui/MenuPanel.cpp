#include "game/ui/MenuPanel.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(MenuPanel)

void MenuPanel::Describe(nw::TypeBuilder<MenuPanel>& t) {
  t.Field("onBack", &MenuPanel::onBack).Field("firstSelected", &MenuPanel::firstSelected);
}
