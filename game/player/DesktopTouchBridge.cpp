#include "game/player/DesktopTouchBridge.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/Settings.h"
#include "game/player/TouchMovement.h"

NW_REGISTER_COMPONENT(DesktopTouchBridge)

void DesktopTouchBridge::Describe(nw::TypeBuilder<DesktopTouchBridge>& t) {
  t.Summary("Touch play on a desktop: the keyboard and the mouse act on the on-screen controls as fingers would.");
  t.Order(-50)
      .Field("mouseSensitivity", &DesktopTouchBridge::mouseSensitivity)
      .Field("invertY", &DesktopTouchBridge::invertY);
}

namespace {

// The touch controls' parts, as TouchControls and TouchMovement know them: the joystick is child
// 0, the action button child 2, the run button child 3, the look pad the child "LookTouchPad".
template <class T>
T* ChildWidget(nw::Transform& root, int index) {
  if (index >= root.childCount()) return nullptr;
  nw::GameObject& g = root.GetChild(index)->gameObject();
  return g.activeInHierarchy() ? g.GetComponent<T>() : nullptr;
}

bool Held(const nw::Input& in, nw::KeyCode a, nw::KeyCode b) { return in.GetKey(a) || in.GetKey(b); }

}  // namespace

void DesktopTouchBridge::Update() {
  nw::Input* input = nw::Input::Of(engine());
  nw::UiSystem* ui = nw::UiSystem::Of(engine());
  // Developer play shows the touch controls as well once the player wakes, but walks by its own
  // keys: the bridge speaks only for touch play, whose driver is the touch one.
  const TouchMovement* touch = GetComponentInParent<TouchMovement>(true);
  if (!input || !ui || !ui->mouseIsPointer || !touch || !touch->isActiveAndEnabled()) {
    ReleaseAll();
    return;
  }
  const Settings* settings = Settings::instance();
  if (settings) {
    mouseSensitivity = settings->mouseSensitivity;
    invertY = settings->invertMouseY;
  }
  if (!touched_) {
    for (const nw::Touch& t : input->touches()) {
      if (t.fingerId < 0 || t.phase != nw::TouchPhase::Began) continue;
      // The first touch found the widgets unseen; now that they show it lands where it was aimed.
      touched_ = true;
      Show(true);
      ui->PointerDown(t.fingerId, t.position);
    }
  }
  Show(touched_ || (settings && settings->showTouchControls));
  nw::Transform& root = transform();
  using K = nw::KeyCode;
  const nw::Vec2 direction(
      (Held(*input, K::D, K::RightArrow) ? 1.0f : 0.0f) - (Held(*input, K::A, K::LeftArrow) ? 1.0f : 0.0f),
      (Held(*input, K::W, K::UpArrow) ? 1.0f : 0.0f) - (Held(*input, K::S, K::DownArrow) ? 1.0f : 0.0f));
  DriveStick(ChildWidget<nw::TouchJoystick>(root, 0), direction);

  DriveButton(ChildWidget<nw::TouchButton>(root, 3), Held(*input, K::LeftShift, K::RightShift), runHeld_, kRunFinger);

  // A left click on a widget belongs to that widget (the mouse is a finger there); beside them,
  // or on the look pad, which covers most of the screen, it is the action key.
  if (input->GetMouseButtonDown(0)) {
    nw::Component* under = ui->Raycast(input->mousePosition());
    clickActs_ = !under || dynamic_cast<nw::TouchLookPad*>(under);
  }
  if (!input->GetMouseButton(0)) clickActs_ = false;
  DriveButton(ChildWidget<nw::TouchButton>(root, 2), input->GetKey(K::E) || clickActs_, actionHeld_, kActionFinger);

  nw::TouchLookPad* pad = nullptr;
  if (nw::Transform* t = root.Find("LookTouchPad"); t && t->gameObject().activeInHierarchy())
    pad = t->gameObject().GetComponent<nw::TouchLookPad>();
  // "Mouse X" is a tenth of the pixels moved.
  DriveLook(pad, nw::Vec2(input->GetAxisRaw("Mouse X"), input->GetAxisRaw("Mouse Y")) * 10.0f);
}

void DesktopTouchBridge::Show(bool shown) {
  auto* group = GetComponent<nw::CanvasGroup>();
  if (!group) group = gameObject().AddComponent<nw::CanvasGroup>();
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksRaycasts = shown;
}

void DesktopTouchBridge::ReleaseStick() {
  if (nw::TouchJoystick* held = heldStick_.get()) held->OnPointerUp(nw::PointerEvent{kStickFinger}, true);
  heldStick_.reset();
}

void DesktopTouchBridge::DriveStick(nw::TouchJoystick* stick, nw::Vec2 direction) {
  if (!stick || direction == nw::Vec2(0.0f) || (heldStick_ && heldStick_.get() != stick)) {
    ReleaseStick();
    return;
  }
  // A mouse dragging the stick has it; the keys wait until it lets go.
  if (!heldStick_ && stick->held()) return;
  // A finger pushed to the rim of the stick in that direction; the stick itself keeps the value
  // inside the unit circle, so a diagonal gives what a finger at the rim's diagonal would.
  const nw::Vec2 centre = nw::RectOf(stick->gameObject()).center();
  nw::PointerEvent e{kStickFinger, centre + direction * stick->range, centre, nw::Vec2(0.0f)};
  if (!heldStick_) {
    if (!stick->OnPointerDown(e)) return;
    heldStick_ = stick;
  }
  stick->OnPointerHeld(e);
}

void DesktopTouchBridge::DriveLook(nw::TouchLookPad* pad, nw::Vec2 mousePixels) {
  // While the mouse drags the pad as a finger, that drag is the look already.
  if (!pad || pad->held() || mousePixels == nw::Vec2(0.0f)) return;
  const nw::Vec2 slide(mousePixels.x * mouseSensitivity, mousePixels.y * mouseSensitivity * (invertY ? -1.0f : 1.0f));
  const nw::Vec2 at = nw::RectOf(pad->gameObject()).center();
  pad->OnPointerHeld(nw::PointerEvent{kLookFinger, at, at, slide});
}

void DesktopTouchBridge::DriveButton(nw::TouchButton* button, bool down, bool& holding, int finger) {
  if (holding && (!down || !button)) {
    if (button) button->OnPointerUp(nw::PointerEvent{finger}, true);
    holding = false;
    return;
  }
  if (down && !holding && button && !button->pressed()) holding = button->OnPointerDown(nw::PointerEvent{finger});
}

void DesktopTouchBridge::ReleaseAll() {
  nw::Transform& root = transform();
  ReleaseStick();
  DriveButton(ChildWidget<nw::TouchButton>(root, 3), false, runHeld_, kRunFinger);
  DriveButton(ChildWidget<nw::TouchButton>(root, 2), false, actionHeld_, kActionFinger);
  clickActs_ = false;
}

void DesktopTouchBridge::OnDisable() {
  // Hidden widgets release themselves; a stick hidden while held keeps its value otherwise.
  ReleaseAll();
  runHeld_ = actionHeld_ = false;
}
