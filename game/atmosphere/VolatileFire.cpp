#include "game/atmosphere/VolatileFire.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(VolatileFire)

void VolatileFire::Describe(nw::TypeBuilder<VolatileFire>& t) { t.Base<Fire>(); }
