/*
 * Works out a widget's rectangle from its ancestors. RectOf recurses up to the nearest canvas,
 * takes that rectangle, and on the way back each RectTransform places itself inside its parent's
 * result.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(RectTransform)

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Summary("Where a widget sits on its canvas.");
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

UiRect RectTransform::Place(const UiRect& parent) const {
  const Vec2 lo = parent.min + anchorMin * parent.size;
  const Vec2 hi = parent.min + anchorMax * parent.size;
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  // With the default values in a parent of 200 by 100 at 0,0, both anchors fall on 100,50, the
  // size is 100 by 100, and the corner lands on 50,0.
  return UiRect{pivotAt - size * pivot, size};
}

Canvas* CanvasOf(const GameObject& object) {
  for (const GameObject* g = &object; g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) return c;
  return nullptr;
}

UiRect RectOf(const GameObject& object) {
  // A canvas ends the recursion, even one nested in another canvas.
  if (const Canvas* c = object.GetComponent<Canvas>()) return c->rect();
  const GameObject* parent = object.parent();
  const UiRect outer = parent ? RectOf(*parent) : UiRect{};
  const RectTransform* r = object.GetComponent<RectTransform>();
  return r ? r->Place(outer) : outer;
}

}  // namespace nw
