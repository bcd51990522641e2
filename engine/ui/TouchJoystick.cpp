/*
 * Turns the position of the holding pointer into a two-axis value and passes it to the listeners
 * at each hold. The press only marks the stick as held; the release zeroes the value without
 * calling them.
 */
#include "engine/ui/TouchJoystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace nw {

NW_REGISTER_COMPONENT(TouchJoystick)

void TouchJoystick::Describe(TypeBuilder<TouchJoystick>& t) {
  t.Summary("The on-screen stick of touch play.");
  t.Field("range", &TouchJoystick::range);
}

int TouchJoystick::AddMoveListener(MoveListener f) {
  // Ids count up and are not handed out again, so a stale id cannot remove a newer listener.
  listeners_.emplace_back(nextId_, std::move(f));
  return nextId_++;
}

void TouchJoystick::RemoveMoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool TouchJoystick::OnPointerDown(const PointerEvent&) {
  held_ = true;
  return true;
}

void TouchJoystick::OnPointerHeld(const PointerEvent& e) {
  // The lower limit keeps a range of zero from dividing by zero. With range 100, a finger 300,400
  // pixels off gives 3,4, which is cut to 0.6,0.8.
  const Vec2 offset = (e.position - RectOf(gameObject()).center()) / std::max(range, 1e-3f);
  const float len = glm::length(offset);
  value_ = len > 1 ? offset / len : offset;
  const auto copy = listeners_;
  for (const auto& [id, f] : copy) f(value_);
}

void TouchJoystick::OnPointerUp(const PointerEvent&, bool) {
  held_ = false;
  value_ = Vec2(0.0f);
}

}  // namespace nw
