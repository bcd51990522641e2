#include "game/interaction/objAmmo.h"

NW_REGISTER_COMPONENT(objAmmo)

void objAmmo::Describe(nw::TypeBuilder<objAmmo>& t) {
  t.Field("_AmmunitionAmount", &objAmmo::ammunitionAmount).Op("Action", &objAmmo::Action);
}
