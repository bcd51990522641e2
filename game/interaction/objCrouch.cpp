#include "game/interaction/objCrouch.h"

NW_REGISTER_COMPONENT(objCrouch)

void objCrouch::Describe(nw::TypeBuilder<objCrouch>& t) {
  t.Field("CrouchPosition", &objCrouch::crouchPosition)
      .Field("StandPosition", &objCrouch::standPosition)
      .Field("modifyYPositionForCrouch", &objCrouch::modifyYPositionForCrouch)
      .Field("modifyYPositionForStand", &objCrouch::modifyYPositionForStand)
      .Op("Action", &objCrouch::Action);
}
