/*
 * Only registers and describes the component; the stronger swings are the overrides in its header.
 */
#include "game/atmosphere/VolatileFire.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(VolatileFire)

void VolatileFire::Describe(nw::TypeBuilder<VolatileFire>& t) {
  t.Summary("A fire like `Fire` that swings harder in both phases.");
  t.Base<Fire>();
}
