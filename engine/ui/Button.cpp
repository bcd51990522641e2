/*
 * Turns pointer presses into clicks and swaps the picture on the Image to match. A press is taken
 * while the button and its groups allow it, and the release restores the picture and may click.
 * Disabling the button in between ends the press without a click.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace nw {

NW_REGISTER_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& t) {
  t.Summary(
      "A button on a canvas: pressing shows its pressed picture on the object's Image, and releasing over the "
      "button runs its click list (menu handlers, \"set active\" entries).");
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("normalSprite", &Button::normalSprite)
      .Field("pressedSprite", &Button::pressedSprite)
      .Op("Click", &Button::Click);
}

void ShowSprite(GameObject& object, const SpriteRef& sprite) {
  if (!sprite) return;
  if (auto* image = object.GetComponent<Image>()) image->sprite = sprite;
}

bool Button::IsInteractable() const { return interactable && GroupInteractable(gameObject()); }

void Button::Click() {
  onClick.Invoke();
  // A listener may add another while running; iterating over a copy keeps the loop valid, and the
  // new one first runs at the next click.
  const auto copy = listeners_;
  for (const auto& f : copy) f();
}

bool Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return false;
  pressed_ = true;
  ShowSprite(gameObject(), pressedSprite);
  return true;
}

void Button::OnPointerUp(const PointerEvent&, bool overWidget) {
  // The press is cleared before Click(), so handlers see a released button. Interactability is
  // asked again, as it may have changed during the hold.
  pressed_ = false;
  ShowSprite(gameObject(), normalSprite);
  if (overWidget && IsInteractable()) Click();
}

void Button::OnDisable() {
  if (pressed_) ShowSprite(gameObject(), normalSprite);
  pressed_ = false;
}

}  // namespace nw
