#pragma once
// The parts of the interaction rig that the player's controls switch, as the player sees them.
// They sit below the player object and are implemented in game/interaction, which builds on the
// player: the interaction controller under the camera, the reticle, its sprite, the item tray
// and the items held in the hand.
#include "game/player/InputMode.h"

// The interaction controller (Interactions).
class InteractionRig {
 public:
  virtual ~InteractionRig() = default;
  virtual void Reset() = 0;  // lets go of the focus, when the view has moved under it
  virtual InputMode inputMode() const = 0;
  virtual void SetInputMode(InputMode mode) = 0;
  virtual void SetActionKey(int key) = 0;
  virtual void ExtendReach(float metres) = 0;  // the headset modes reach a little further
};

// The reticle in the centre of the view (Reticle).
class ViewReticle {
 public:
  virtual ~ViewReticle() = default;
  virtual void HideReticle() = 0;
  virtual void ShowReticle() = 0;
};

// The reticle's picture, which eases between its looks (ReticleSprite).
class ReticlePace {
 public:
  virtual ~ReticlePace() = default;
  virtual void SlowDown(float factor) = 0;  // gaze play: the reticle fills as the gaze rests
};

// The tray of collected items below the view (InventoryMenu).
class ItemTray {
 public:
  virtual ~ItemTray() = default;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

// An item that can lie in the hand (objItemHands): hidden with the hands.
class HandItem {
 public:
  virtual ~HandItem() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
};
