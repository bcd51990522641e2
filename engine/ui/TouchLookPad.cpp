/*
 * Stores the turn of the latest hold with the number of the frame it came in. value() compares
 * that number with the current frame, so an old turn reads as zero without being cleared, and the
 * release only has to drop held_.
 */
#include "engine/ui/TouchLookPad.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(TouchLookPad)

void TouchLookPad::Describe(TypeBuilder<TouchLookPad>& t) {
  t.Summary("The screen area that turns the view in touch play.");
  t.Field("xSpeed", &TouchLookPad::xSpeed).Field("ySpeed", &TouchLookPad::ySpeed);
}

int64_t TouchLookPad::currentFrame() const { return engine().time().frameCount; }

bool TouchLookPad::OnPointerDown(const PointerEvent&) {
  held_ = true;
  return true;
}

void TouchLookPad::OnPointerHeld(const PointerEvent& e) {
  value_ = Vec2(e.delta.x * xSpeed, e.delta.y * ySpeed);
  frame_ = currentFrame();
}

void TouchLookPad::OnPointerUp(const PointerEvent&, bool) { held_ = false; }

}  // namespace nw
