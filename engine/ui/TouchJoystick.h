#pragma once
// The on-screen stick of touch play. While a finger (or the mouse) holds it, it sends its
// two-axis value every frame, before any update runs: the offset of the finger from the stick's
// centre divided by `range` pixels, kept inside the unit circle. When released it stops sending,
// so a movement driver that clears its input each frame comes to rest.
#include <functional>
#include <vector>

#include "engine/ui/PointerHandler.h"
#include "engine/core/Component.h"

namespace nw {

class TouchJoystick : public Component, public PointerHandler {
  NW_COMPONENT(TouchJoystick)
 public:
  static void Describe(TypeBuilder<TouchJoystick>& t);
  float range = 100;  // pixels from the centre to full deflection

  using MoveListener = std::function<void(Vec2)>;
  // Returns an id for RemoveMoveListener.
  int AddMoveListener(MoveListener f);
  void RemoveMoveListener(int id);
  Vec2 value() const { return value_; }
  bool held() const { return held_; }

  bool OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool overWidget) override;

 private:
  std::vector<std::pair<int, MoveListener>> listeners_;
  int nextId_ = 1;
  Vec2 value_{0.0f};
  bool held_ = false;
};

}  // namespace nw
