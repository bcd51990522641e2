/*
 * Turns the direction and timer it gets from Lerping into a blend of the lamp's own colour and
 * secondColor.
 */
#include "game/atmosphere/DualColor.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(DualColor)

void DualColor::Describe(nw::TypeBuilder<DualColor>& t) {
  t.Summary("A lamp that fades smoothly to `secondColor` and back, a leg every `secondsBetween` seconds.");
  t.Base<Lerping>().Field("secondColor", &DualColor::secondColor);
}

void DualColor::Leg() {
  // The ends are swapped on the way back: a timer of 0.25 means a quarter of secondColor going out
  // and three quarters returning.
  const bool out = movingTowardSecond();
  SetColor(nw::math::Lerp(out ? originalColor() : secondColor, out ? secondColor : originalColor(),
                          timer()));
}
