/*
 * Registers the spot and exposes its two places, two flags and an empty Action by name; the class
 * only holds data for others to read.
 */
#include "game/interaction/objCrouch.h"

NW_REGISTER_COMPONENT(objCrouch)

void objCrouch::Describe(nw::TypeBuilder<objCrouch>& t) {
  t.Summary(
      "A spot to crouch and stand up again (under a table, behind a low wall): its places are read by the player's "
      "posture change; using it does nothing more.");
  t.Field("CrouchPosition", &objCrouch::crouchPosition)
      .Field("StandPosition", &objCrouch::standPosition)
      .Field("modifyYPositionForCrouch", &objCrouch::modifyYPositionForCrouch)
      .Field("modifyYPositionForStand", &objCrouch::modifyYPositionForStand)
      .Op("Action", &objCrouch::Action);
}
