/*
 * Turns pointer positions and direct calls into one constrained value and reports its changes. A
 * press or hold maps the pointer's x across the widget's rectangle to the value range and goes
 * through SetValue, which runs onValueChanged first and the listeners after it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace nw {

NW_REGISTER_COMPONENT(Slider)

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Summary("A horizontal slider (the touch sensitivity).");
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float v) const {
  // std::clamp needs its lower limit first, so a slider whose minValue is above its maxValue is
  // sorted here.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v) {
  v = Constrain(v);
  if (v == value_) return;
  value_ = v;
  // The value is filled into a copy: written into the field itself, it would replace the empty
  // argument and be sent again at the next change.
  CallList call = onValueChanged;
  for (CallEntry& e : call.entries)
    if (std::holds_alternative<std::monostate>(e.arg)) e.arg = value_;
  call.Invoke();
  const auto copy = listeners_;
  for (const auto& f : copy) f(value_);
}

void Slider::SetFromPointer(Vec2 position) {
  const UiRect r = RectOf(gameObject());
  const float t = r.size.x > 0 ? std::clamp((position.x - r.min.x) / r.size.x, 0.0f, 1.0f) : 0.0f;
  // On a range of 0 to 10, a pointer a quarter of the way across gives 2.5, or 3 with
  // wholeNumbers.
  SetValue(minValue + (maxValue - minValue) * t);
}

bool Slider::OnPointerDown(const PointerEvent& e) {
  if (!interactable || !GroupInteractable(gameObject())) return false;
  SetFromPointer(e.position);
  return true;
}

void Slider::OnPointerHeld(const PointerEvent& e) { SetFromPointer(e.position); }

}  // namespace nw
