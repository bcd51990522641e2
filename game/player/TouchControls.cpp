/*
 * Gather looks up the buttons and the look pad once, and the methods that change them call it
 * first, so they work before Awake has run. After that the layout modes only show or hide parts,
 * the icon method changes the action button's look, and Update passes the pad's motion on to the
 * player's view. Parts that are not found are skipped.
 */
#include "game/player/TouchControls.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "game/player/Player.h"
#include "game/player/RBCharacterController.h"
#include "game/player/ViewTurn.h"

NW_REGISTER_COMPONENT(TouchControls)

void TouchControls::Describe(nw::TypeBuilder<TouchControls>& t) {
  t.Summary(
      "The on-screen controls of touch play: three layouts (walking, something to act on, watching), the action "
      "button's icon and the look pad.");
  t.Field("_LeftStick", &TouchControls::leftStick)
      .Field("_Fire1", &TouchControls::fire1)
      .Field("_Fire2", &TouchControls::fire2)
      .Field("_Fire1Btn", &TouchControls::fire1Btn)
      .Field("_Fire1Image", &TouchControls::fire1Image)
      .Field("_origXTouchSensitivity", &TouchControls::origXTouchSensitivity)
      .Field("_origYTouchSensitivity", &TouchControls::origYTouchSensitivity)
      .Field("_multiply", &TouchControls::multiply)
      .Field("_Touchpad", &TouchControls::touchpad)
      .Field("_HandIcon", &TouchControls::handIcon)
      .Field("_GrabIcon", &TouchControls::grabIcon)
      .Field("_CrouchIcon", &TouchControls::crouchIcon)
      .Field("_StandIcon", &TouchControls::standIcon)
      .Op("SetTouchPadSpeed", &TouchControls::SetTouchPadSpeed)
      .Op("SetFire1Icon", &TouchControls::SetFire1Icon)
      .Op("Mode_Standard", &TouchControls::Mode_Standard)
      .Op("Mode_Interact", &TouchControls::Mode_Interact)
      .Op("Mode_Watching", &TouchControls::Mode_Watching);
}

void TouchControls::Awake() { Gather(); }

// The controls may be told their layout or icon before they are first shown (their object
// starts hidden), so the parts are gathered on the first call as well as at creation.
void TouchControls::Gather() {
  if (gathered_) return;
  // The flag is set before the search, so a part that is absent now is not looked for again later.
  gathered_ = true;
  nw::Transform& self = transform();
  auto child = [&](int i) -> nw::GameObject* {
    return i < self.childCount() ? &self.GetChild(i)->gameObject() : nullptr;
  };
  // These parts are found by position, so reordering the children in the scene would swap the
  // controls; child 1 is passed over. The look pad below is found by name instead.
  leftStick = child(0);
  fire1 = child(2);
  fire2 = child(3);
  if (fire1) {
    fire1Btn = fire1->GetComponent<nw::TouchButton>();
    fire1Image = fire1->GetComponent<nw::Image>();
  }
  if (nw::Transform* pad = self.Find("LookTouchPad")) {
    touchpad = pad->gameObject().GetComponent<nw::TouchLookPad>();
    if (touchpad) {
      // These are the unscaled speeds, read before SetTouchPadSpeed can alter them.
      origXTouchSensitivity = touchpad->xSpeed;
      origYTouchSensitivity = touchpad->ySpeed;
    }
  }
}

void TouchControls::Update() {
  nw::TouchLookPad* pad = touchpad.get();
  if (!pad) return;
  const nw::Vec2 turn = pad->value();
  // An idle pad ends here, before the search up the hierarchy for the player.
  if (turn.x == 0 && turn.y == 0) return;
  Player* player = GetComponentInParent<Player>(true);
  if (!player) return;
  // A scripted scene that took the controls away keeps the view where it put it.
  if (auto* body = player->gameObject().GetComponent<RBCharacterController>(); body && !body->active)
    return;
  // A finger moving up the screen looks up.
  view::Turn(player->gameObject(), turn.x, -turn.y);
}

// Scaling starts from the gathered speeds, so calls do not compound: with a base of 2, a factor of
// 1.5 gives 3 and a later 0.5 gives 1, not 1.5.
void TouchControls::SetTouchPadSpeed(float nextMultiply) {
  Gather();
  multiply = nextMultiply;
  if (!touchpad) return;
  touchpad->xSpeed = origXTouchSensitivity * multiply;
  touchpad->ySpeed = origYTouchSensitivity * multiply;
}

void TouchControls::SetFire1Icon(ActionIcon num) {
  Gather();
  // Any value other than Stand, Crouch or Grab falls through to the hand.
  const nw::SpriteRef& icon = num == ActionIcon::Stand    ? standIcon
                              : num == ActionIcon::Crouch ? crouchIcon
                              : num == ActionIcon::Grab   ? grabIcon
                                                           : handIcon;
  if (!fire1Btn) return;
  // Both states get the same sprite, so the icon stays the same while a finger holds the button.
  fire1Btn->SetNormalSprite(icon);
  fire1Btn->SetPressedSprite(icon);
  if (fire1Image) fire1Image->sprite = icon;
}

// The look pad is not among the parts switched here, so no layout hides it by itself.
void TouchControls::Layout(bool stick, bool second, bool action) {
  Gather();
  if (leftStick) leftStick->SetActive(stick);
  if (fire2) fire2->SetActive(second);
  if (fire1) fire1->SetActive(action);
}

void TouchControls::Mode_Standard() { Layout(true, true, false); }
void TouchControls::Mode_Interact() { Layout(true, true, true); }
// Stick and second button go away, leaving the action button as the only one of the three.
void TouchControls::Mode_Watching() { Layout(false, false, true); }
