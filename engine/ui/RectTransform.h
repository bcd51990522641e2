#pragma once
// Where a widget sits on its canvas. The anchors pick a part of the parent's rectangle (both at
// the same point pins the widget there; 0,0 and 1,1 stretch it over the whole parent), sizeDelta
// adds to that size, and anchoredPosition moves the pivot from the anchors' reference point.
// A widget without a RectTransform fills its parent.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace nw {

class RectTransform : public Component {
  NW_COMPONENT(RectTransform)
 public:
  static void Describe(TypeBuilder<RectTransform>& t);
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100, 100};

  // This rectangle inside `parent`.
  UiRect Place(const UiRect& parent) const;
};

// The canvas an object's widget belongs to (the nearest above, itself included), or null.
Canvas* CanvasOf(const GameObject& object);
// The object's rectangle on its canvas, in canvas units (pixels for screen overlays).
UiRect RectOf(const GameObject& object);

}  // namespace nw
