#pragma once
// The screen area that turns the view in touch play. The finger's movement this frame, in pixels,
// times the per-axis speeds, is the look value of the frame; it is zero in frames without
// movement. The speeds are what the sensitivity setting scales.
#include "engine/ui/PointerHandler.h"
#include "engine/core/Component.h"

namespace nw {

class TouchLookPad : public Component, public PointerHandler {
  NW_COMPONENT(TouchLookPad)
 public:
  static void Describe(TypeBuilder<TouchLookPad>& t);
  float xSpeed = 0.2f;  // degrees of yaw per pixel
  float ySpeed = 0.2f;  // degrees of pitch per pixel

  // This frame's turn (x: yaw, y: pitch, both from the finger's motion).
  Vec2 value() const { return frame_ == currentFrame() ? value_ : Vec2(0.0f); }
  bool held() const { return held_; }

  bool OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool overWidget) override;

 private:
  int64_t currentFrame() const;
  Vec2 value_{0.0f};
  int64_t frame_ = -1;
  bool held_ = false;
};

}  // namespace nw
