/*
 * Keeps one pressed state that the picture, the call lists and the listeners follow. A pointer
 * press sets it; lifting the pointer or disabling the component ends it, both through Release.
 */
#include "engine/ui/TouchButton.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Button.h"

namespace nw {

NW_REGISTER_COMPONENT(TouchButton)

void TouchButton::Describe(TypeBuilder<TouchButton>& t) {
  t.Summary(
      "An on-screen button of touch play (run, action): it reports press and release rather than clicks, and shows "
      "its pressed picture while held.");
  t.Field("onPress", &TouchButton::onPress)
      .Field("onRelease", &TouchButton::onRelease)
      .Field("normalSprite", &TouchButton::normalSprite_)
      .Field("pressedSprite", &TouchButton::pressedSprite_);
}

void TouchButton::SetNormalSprite(SpriteRef s) {
  normalSprite_ = std::move(s);
  if (!pressed_) ShowSprite(gameObject(), normalSprite_);
}

void TouchButton::SetPressedSprite(SpriteRef s) {
  pressedSprite_ = std::move(s);
  if (pressed_) ShowSprite(gameObject(), pressedSprite_);
}

bool TouchButton::OnPointerDown(const PointerEvent&) {
  // Set before anything is called, so a handler that changes a picture or reads pressed() already
  // meets the new state.
  pressed_ = true;
  ShowSprite(gameObject(), pressedSprite_);
  onPress.Invoke();
  // The copy lets a listener add another one without upsetting this loop.
  const auto copy = pressListeners_;
  for (const auto& f : copy) f();
  return true;
}

void TouchButton::Release() {
  // A button disabled while held is released by OnDisable, and UiSystem still sends its own
  // OnPointerUp afterwards; this check keeps onRelease from running twice.
  if (!pressed_) return;
  pressed_ = false;
  ShowSprite(gameObject(), normalSprite_);
  onRelease.Invoke();
  const auto copy = releaseListeners_;
  for (const auto& f : copy) f();
}

void TouchButton::OnPointerUp(const PointerEvent&, bool) { Release(); }

void TouchButton::OnDisable() { Release(); }

}  // namespace nw
