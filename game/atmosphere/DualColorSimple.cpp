#include "game/atmosphere/DualColorSimple.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(DualColorSimple)

void DualColorSimple::Describe(nw::TypeBuilder<DualColorSimple>& t) { t.Base<DualColor>(); }

void DualColorSimple::Leg() { SetColor(nw::math::Lerp(originalColor(), secondColor, timer())); }
