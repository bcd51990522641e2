#pragma once
// Hides its object unless the game runs in the given input mode (0 developer, 1 touch, 2..5
// headset modes). The check waits for the first frame, when the level has set the mode up.
#include "engine/core/Component.h"
#include "game/player/InputMode.h"

class InteractionRig;

class DependOnInputMode : public nw::Component {
  NW_COMPONENT(DependOnInputMode)
 public:
  static void Describe(nw::TypeBuilder<DependOnInputMode>& t);

  void Update() override;

  InputMode inputMode = InputMode::Developer;
  nw::Ref<InteractionRig> interactions;

 private:
  bool checked_ = false;
};
