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
  t.Field("_LeftStick", &TouchControls::_LeftStick)
      .Field("_Fire1", &TouchControls::_Fire1)
      .Field("_Fire2", &TouchControls::_Fire2)
      .Field("_Fire1Btn", &TouchControls::_Fire1Btn)
      .Field("_Fire1Image", &TouchControls::_Fire1Image)
      .Field("_origXTouchSensitivity", &TouchControls::_origXTouchSensitivity)
      .Field("_origYTouchSensitivity", &TouchControls::_origYTouchSensitivity)
      .Field("_multiply", &TouchControls::_multiply)
      .Field("_Touchpad", &TouchControls::_Touchpad)
      .Field("_HandIcon", &TouchControls::_HandIcon)
      .Field("_GrabIcon", &TouchControls::_GrabIcon)
      .Field("_CrouchIcon", &TouchControls::_CrouchIcon)
      .Field("_StandIcon", &TouchControls::_StandIcon)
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
  gathered_ = true;
  nw::Transform& self = transform();
  auto child = [&](int i) -> nw::GameObject* {
    return i < self.childCount() ? &self.GetChild(i)->gameObject() : nullptr;
  };
  _LeftStick = child(0);
  _Fire1 = child(2);
  _Fire2 = child(3);
  if (_Fire1) {
    _Fire1Btn = _Fire1->GetComponent<nw::TouchButton>();
    _Fire1Image = _Fire1->GetComponent<nw::Image>();
  }
  if (nw::Transform* pad = self.Find("LookTouchPad")) {
    _Touchpad = pad->gameObject().GetComponent<nw::TouchLookPad>();
    if (_Touchpad) {
      _origXTouchSensitivity = _Touchpad->xSpeed;
      _origYTouchSensitivity = _Touchpad->ySpeed;
    }
  }
}

void TouchControls::Update() {
  nw::TouchLookPad* pad = _Touchpad.get();
  if (!pad) return;
  const nw::Vec2 turn = pad->value();
  if (turn.x == 0 && turn.y == 0) return;
  Player* player = GetComponentInParent<Player>(true);
  if (!player) return;
  // A scripted scene that took the controls away keeps the view where it put it.
  if (auto* body = player->gameObject().GetComponent<RBCharacterController>(); body && !body->active)
    return;
  // A finger moving up the screen looks up.
  view::Turn(player->gameObject(), turn.x, -turn.y);
}

void TouchControls::SetTouchPadSpeed(float _NextMultiply) {
  Gather();
  _multiply = _NextMultiply;
  if (!_Touchpad) return;
  _Touchpad->xSpeed = _origXTouchSensitivity * _multiply;
  _Touchpad->ySpeed = _origYTouchSensitivity * _multiply;
}

void TouchControls::SetFire1Icon(ActionIcon _num) {
  Gather();
  const nw::SpriteRef& icon = _num == ActionIcon::Stand    ? _StandIcon
                              : _num == ActionIcon::Crouch ? _CrouchIcon
                              : _num == ActionIcon::Grab   ? _GrabIcon
                                                           : _HandIcon;
  if (!_Fire1Btn) return;
  _Fire1Btn->SetNormalSprite(icon);
  _Fire1Btn->SetPressedSprite(icon);
  if (_Fire1Image) _Fire1Image->sprite = icon;
}

void TouchControls::Layout(bool stick, bool second, bool action) {
  Gather();
  if (_LeftStick) _LeftStick->SetActive(stick);
  if (_Fire2) _Fire2->SetActive(second);
  if (_Fire1) _Fire1->SetActive(action);
}

void TouchControls::Mode_Standard() { Layout(true, true, false); }
void TouchControls::Mode_Interact() { Layout(true, true, true); }
void TouchControls::Mode_Watching() { Layout(false, false, true); }
