#pragma once
// The tray that hangs below the player's head and turns with the view. It shows itself and the
// collected items when the player looks down at it with nothing else in focus, and hides again
// when the player looks away.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/player/InteractionParts.h"

namespace nw {
class Renderer;
}
class Interactions;
class Inventory;

class InventoryMenu : public nw::Component, public ItemTray {
  NW_COMPONENT(InventoryMenu)
 public:
  static void Describe(nw::TypeBuilder<InventoryMenu>& t);

  void Start() override;
  void LateUpdate() override;

  void UpdateYPosition();
  void FadeIn();
  void FadeOut();
  void SetAlpha(float aValue);
  void Enable() override;
  void Disable() override;
  void CalcEulBounds(float eulBoundY);

  nw::Ref<nw::GameObject> camera;
  nw::RoutineHandle fadeRoutine;
  nw::Ref<nw::Renderer> renderer;
  bool fadeIn = false;
  nw::Ref<Inventory> inventory;
  bool isFading = false;
  float invEulMaxY = 0;
  float invEulMinY = 0;
  bool calcInvEulY = false;
  nw::Ref<Interactions> interactions;
  float yHeadDistance = 0;
  bool active = true;

 private:
  nw::Routine Fade(float target);
  bool ObjectInFocus();
  nw::Transform* Camera();
};
