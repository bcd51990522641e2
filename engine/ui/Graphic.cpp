/*
 * Registers the drawn base widget and works out its final alpha, walking the groups above it anew
 * at each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace nw {

NW_REGISTER_COMPONENT(Graphic)

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Summary("Something drawn on a canvas, with a colour whose alpha the fades change.");
  t.Field("color", &Graphic::color).Op("SetAlpha", &Graphic::SetAlpha);
}

float Graphic::drawnAlpha() const { return color.a * GroupAlphaOf(gameObject()); }

}  // namespace nw
