#pragma once
// The on-screen controls of touch play: three layouts (walking, something to act on, watching a
// scene), the action button's icon, and the look pad, whose finger movement turns the head
// (yaw) and the camera (pitch) at a sensitivity the menu's slider scales.
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/player/ActionIcon.h"

namespace nw {
class Image;
class TouchButton;
class TouchLookPad;
}  // namespace nw

class TouchControls : public nw::Component {
  NW_COMPONENT(TouchControls)
 public:
  static void Describe(nw::TypeBuilder<TouchControls>& t);

  void Awake() override;
  void Update() override;

  void SetTouchPadSpeed(float nextMultiply);
  void SetFire1Icon(ActionIcon num);
  void Mode_Standard();
  void Mode_Interact();
  void Mode_Watching();

  nw::Ref<nw::GameObject> leftStick, fire1, fire2;
  nw::Ref<nw::TouchButton> fire1Btn;
  nw::Ref<nw::Image> fire1Image;
  float origXTouchSensitivity = 0;
  float origYTouchSensitivity = 0;
  float multiply = 1;
  nw::Ref<nw::TouchLookPad> touchpad;
  nw::SpriteRef handIcon, grabIcon, crouchIcon, standIcon;

 private:
  void Gather();
  void Layout(bool stick, bool second, bool action);
  bool gathered_ = false;
};
