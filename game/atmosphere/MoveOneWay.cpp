#include "game/atmosphere/MoveOneWay.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

NW_REGISTER_COMPONENT(MoveOneWay)

void MoveOneWay::Describe(nw::TypeBuilder<MoveOneWay>& t) { t.Base<MoveBetween>(); }

void MoveOneWay::Leg() { transform().SetPosition(nw::math::Lerp(originalPosition_, secondPosition_, timer())); }
