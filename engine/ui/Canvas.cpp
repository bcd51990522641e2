/*
 * Gives the rectangle an interface is laid out in, and keeps the canvas listed with the render
 * world while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"

namespace nw {

NW_REGISTER_COMPONENT(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Summary("The root of a piece of interface.");
  t.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
}

UiRect Canvas::rect() const {
  if (renderMode == RenderMode::WorldSpace) {
    const RectTransform* r = GetComponent<RectTransform>();
    const Vec2 size = r ? r->sizeDelta : Vec2(1.0f);
    const Vec2 pivot = r ? r->pivot : Vec2(0.5f);
    // The origin is the pivot: a size of 200 by 100 with pivot 0.5 starts at (-100, -50).
    return UiRect{-size * pivot, size};
  }
  // Other modes cover the whole screen from zero, or 1920 by 1080 without a render world.
  const RenderWorld* w = RenderWorld::Of(engine());
  return UiRect{Vec2(0.0f), w ? Vec2(w->screen().width(), w->screen().height()) : Vec2(1920, 1080)};
}

void Canvas::OnEnable() {
  if (auto* w = RenderWorld::Of(engine())) w->canvases().Add(this);
}

void Canvas::OnDisable() {
  if (auto* w = RenderWorld::Of(engine())) w->canvases().Remove(this);
}

}  // namespace nw
