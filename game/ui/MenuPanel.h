#pragma once
// A page of a menu that the keyboard and the gamepad can walk: its buttons and sliders are the
// choices, and the back key (Escape, the pad's B) runs `onBack`. Panels shown inside another
// (a confirmation) take over while they show.
#include "engine/core/CallList.h"
#include "engine/core/Component.h"

class MenuPanel : public nw::Component {
  NW_COMPONENT(MenuPanel)
 public:
  static void Describe(nw::TypeBuilder<MenuPanel>& t);
  nw::CallList onBack;
  nw::Ref<nw::GameObject> firstSelected;  // null: the topmost choice
};
