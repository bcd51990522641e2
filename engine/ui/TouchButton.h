#pragma once
// An on-screen button of touch play (run, action): it reports press and release rather than
// clicks, and shows its pressed picture while held. The action button's pictures change with what
// the player can do, so both pictures can be set at run time.
#include <functional>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/PointerHandler.h"

namespace nw {

class TouchButton : public Component, public PointerHandler {
  NW_COMPONENT(TouchButton)
 public:
  static void Describe(TypeBuilder<TouchButton>& t);
  CallList onPress;
  CallList onRelease;

  const SpriteRef& normalSprite() const { return normalSprite_; }
  const SpriteRef& pressedSprite() const { return pressedSprite_; }
  // The Image shows the new picture at once when it is the one for the current state.
  void SetNormalSprite(SpriteRef s);
  void SetPressedSprite(SpriteRef s);
  bool pressed() const { return pressed_; }
  void AddPressListener(std::function<void()> f) { pressListeners_.push_back(std::move(f)); }
  void AddReleaseListener(std::function<void()> f) { releaseListeners_.push_back(std::move(f)); }

  bool OnPointerDown(const PointerEvent& e) override;
  // A finger sliding off still releases the button, so a run started by it always ends.
  void OnPointerUp(const PointerEvent& e, bool overWidget) override;
  void OnDisable() override;

 private:
  void Release();
  SpriteRef normalSprite_, pressedSprite_;
  std::vector<std::function<void()>> pressListeners_, releaseListeners_;
  bool pressed_ = false;
};

}  // namespace nw
