#pragma once
// A horizontal slider (the touch sensitivity). Its value stays inside minValue..maxValue (and on
// whole numbers when asked); every change runs onValueChanged, whose entries without an "arg"
// receive the new value. Pressing or dragging on the slider puts the value under the pointer.
#include <functional>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace nw {

class Slider : public Component, public PointerHandler {
  NW_COMPONENT(Slider)
 public:
  static void Describe(TypeBuilder<Slider>& t);
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  CallList onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds with wholeNumbers); reports only real changes.
  void SetValue(float v);
  // Sets the value without telling anyone (menus filling in stored settings).
  void SetValueWithoutNotify(float v) { value_ = Constrain(v); }
  float normalizedValue() const;
  void AddValueListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }

  bool OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent&, bool) override {}
  void Awake() override { value_ = Constrain(value_); }

 private:
  float Constrain(float v) const;
  void SetFromPointer(Vec2 position);
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace nw
