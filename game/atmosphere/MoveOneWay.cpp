/*
 * Overrides Leg() to ignore the direction flag: every leg runs from the original to the second
 * place, and the timer's wrap to 0 makes the jump.
 */
#include "game/atmosphere/MoveOneWay.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

NW_REGISTER_COMPONENT(MoveOneWay)

void MoveOneWay::Describe(nw::TypeBuilder<MoveOneWay>& t) {
  t.Summary("A light that glides to `targetLocation` and jumps back at the end of every leg.");
  t.Base<MoveBetween>();
}

void MoveOneWay::Leg() { transform().SetPosition(nw::math::Lerp(originalPosition_, secondPosition_, timer())); }
