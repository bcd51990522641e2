#pragma once
// What a widget that answers the pointer (mouse or finger) implements. A press goes to the
// topmost widget under it, which then owns that pointer until it is released: it is told where
// the pointer is every frame while held, and whether the release happened over it.
#include "engine/core/Math.h"

namespace nw {

struct PointerEvent {
  int pointerId = -1;        // -1 the mouse, otherwise the finger id
  Vec2 position{0.0f};       // pixels from the bottom left of the screen
  Vec2 pressPosition{0.0f};  // where the press began
  Vec2 delta{0.0f};          // moved since the last frame
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // False when the widget does not take the pointer now (not interactable): the press is then
  // given to nothing.
  virtual bool OnPointerDown(const PointerEvent& e) = 0;
  // Once a frame while held, the press frame included.
  virtual void OnPointerHeld(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent& e, bool overWidget) = 0;
};

}  // namespace nw
