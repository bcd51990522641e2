/*
 * Hands its rounds to the ammunition counter found under the player object, then empties and hides
 * itself.
 */
#include "game/interaction/objAmmo.h"

#include "engine/core/Scene.h"
#include "game/interaction/AmmoCount.h"

NW_REGISTER_COMPONENT(objAmmo)

void objAmmo::Describe(nw::TypeBuilder<objAmmo>& t) {
  t.Summary("An ammunition box: the rounds it holds.");
  t.Field("_AmmunitionAmount", &objAmmo::ammunitionAmount).Op("Action", &objAmmo::Action);
}

void objAmmo::Action() {
  nw::GameObject* player = scene().FindWithTag("Playr");
  AmmoCount* gun = player ? player->GetComponentInChildren<AmmoCount>(true) : nullptr;
  // Without a gun to take them the rounds stay in the box.
  if (!gun || ammunitionAmount <= 0) return;
  gun->AddAmmo(ammunitionAmount);
  // With the amount at zero a repeated use returns early, so the same rounds are not handed out
  // twice.
  ammunitionAmount = 0;
  gameObject().SetActive(false);
}
