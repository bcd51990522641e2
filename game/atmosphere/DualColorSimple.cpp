/*
 * Replaces the two-way blend of DualColor with one that ignores the direction, so each leg runs
 * from the original colour to secondColor.
 */
#include "game/atmosphere/DualColorSimple.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(DualColorSimple)

void DualColorSimple::Describe(nw::TypeBuilder<DualColorSimple>& t) {
  t.Summary("A lamp that fades to `secondColor` and jumps back to its own colour at the end of every leg.");
  t.Base<DualColor>();
}

void DualColorSimple::Leg() { SetColor(nw::math::Lerp(originalColor(), secondColor, timer())); }
