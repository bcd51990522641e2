#pragma once
// Touch play on a desktop: the keyboard and the mouse act on the on-screen controls as fingers
// would. W A S D or the arrows hold the joystick at the rim in that direction, Shift holds the run
// button, mouse motion slides over the look pad, and E or a left click beside the widgets presses
// the action button while it is shown. The controls themselves never learn that no finger was
// there: every value reaches them through their pointer hooks, the same way a phone's touches do,
// so the movement driver, the look pad's speeds and the button bindings stay the ones of touch
// play. The mouse still works as a finger on any widget it presses.
//
// It sits on the touch-controls object and acts only while they show and the player walks by the
// touch driver (touch play), and it idles on a build whose mouse is no pointer (a phone). It runs before the other components, so the
// look pad's value and the joystick's value are read in the frame they were given.
//
// On a desktop the widgets stay unseen (and let clicks through) until a touch screen is touched or
// the player turns them on in the settings; the keys and the mouse drive them all the same.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nw {
class TouchButton;
class TouchJoystick;
class TouchLookPad;
}  // namespace nw

class DesktopTouchBridge : public nw::Component {
  NW_COMPONENT(DesktopTouchBridge)
 public:
  static void Describe(nw::TypeBuilder<DesktopTouchBridge>& t);

  void Update() override;
  void OnDisable() override;

  // Scales the mouse's pixels before the look pad's own speeds; the player's settings override
  // both values when a settings object is present.
  float mouseSensitivity = 1;
  bool invertY = false;

  // Pointer ids of the stand-in fingers, apart from the mouse (-1) and real fingers (0 and up).
  static constexpr int kStickFinger = -10;
  static constexpr int kLookFinger = -11;
  static constexpr int kRunFinger = -12;
  static constexpr int kActionFinger = -13;

 private:
  void DriveStick(nw::TouchJoystick* stick, nw::Vec2 direction);
  void ReleaseStick();
  void DriveLook(nw::TouchLookPad* pad, nw::Vec2 mousePixels);
  // Holds `button` while `down`; a button pressed by the mouse or hidden is left alone.
  void DriveButton(nw::TouchButton* button, bool down, bool& holding, int finger);
  void ReleaseAll();
  void Show(bool shown);

  nw::Ref<nw::TouchJoystick> heldStick_;  // released through this even once hidden
  bool runHeld_ = false, actionHeld_ = false;
  bool clickActs_ = false;  // the left button went down beside the widgets: it is the action key
  bool touched_ = false;    // a real finger has touched the screen
};
