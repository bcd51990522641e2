#pragma once
// Lets the mouse, the keyboard and the gamepad work every menu below this object. The page in
// charge is the last shown MenuPanel; its buttons and sliders are its choices, in reading order.
// Up/Down (arrows, W/S, the stick, the D-pad) move the choice to the row above or below,
// Left/Right move it along the rows or slide a chosen slider, Enter/Space/A press it, Escape/B go back. The mouse chooses what it is over.
// The chosen button lights up in the accent colour and dims while pressed.
#include <map>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "game/flow/BackKeyHandler.h"

class MenuPanel;

class MenuNavigation : public nw::Component, public BackKeyHandler {
  NW_COMPONENT(MenuNavigation)
 public:
  static void Describe(nw::TypeBuilder<MenuNavigation>& t);
  void Update() override;
  void OnDisable() override;

  nw::Color accent{0.78f, 0.16f, 0.12f, 1};  // the one colour the menus are allowed
  float sliderStep = 0.05f;                  // share of a slider's range a key press moves
  nw::CallList onIdleBack;                   // the back key while no page shows (the pause menu)

  // The page in charge and its choice, for tests and the overlay.
  MenuPanel* currentPanel() const { return panel_.get(); }
  nw::GameObject* selected() const { return selected_.get(); }

 private:
  enum class Move { None, Up, Down, Left, Right };
  MenuPanel* FindPanel() const;
  std::vector<nw::GameObject*> Choices(MenuPanel& panel) const;
  Move ReadMove();
  static nw::GameObject* Neighbour(const std::vector<nw::GameObject*>& choices, nw::GameObject* current, Move move);
  void Look(const std::vector<nw::GameObject*>& choices);
  void Restore();

  struct Original {
    nw::Ref<nw::GameObject> object;
    nw::Color image, text;
  };
  nw::Ref<MenuPanel> panel_;
  nw::Ref<nw::GameObject> selected_;
  std::map<uint64_t, Original> originals_;
  nw::Vec2 lastMouse_{-1.0f};
  int stickHeld_ = 0;  // -1 down/left, 1 up/right while the stick stays pushed
};
