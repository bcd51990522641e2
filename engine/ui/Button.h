#pragma once
// A button on a canvas: pressing shows its pressed picture on the object's Image, and releasing
// over the button runs its click list (menu handlers, "set active" entries). A press that slides
// off before release does not click.
#include <functional>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/PointerHandler.h"

namespace nw {

class Button : public Component, public PointerHandler {
  NW_COMPONENT(Button)
 public:
  static void Describe(TypeBuilder<Button>& t);
  bool interactable = true;
  CallList onClick;
  SpriteRef normalSprite;   // null keeps whatever the Image shows
  SpriteRef pressedSprite;

  // Runs the click list and the listeners, as a release over the button does.
  void Click();
  void AddClickListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  bool pressed() const { return pressed_; }
  // True when this button and the canvas groups above let the pointer in.
  bool IsInteractable() const;

  bool OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool overWidget) override;
  void OnDisable() override;

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

// Shows `sprite` on the object's Image, when both exist.
void ShowSprite(GameObject& object, const SpriteRef& sprite);

}  // namespace nw
