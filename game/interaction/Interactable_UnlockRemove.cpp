/*
 * Destroys removeObject through the scene when Action is called; the target need not be the object
 * this component stands on, and an unset reference makes the call do nothing.
 */
#include "game/interaction/Interactable_UnlockRemove.h"

#include "engine/core/Scene.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Interactable_UnlockRemove)

void Interactable_UnlockRemove::Describe(nw::TypeBuilder<Interactable_UnlockRemove>& t) {
  t.Summary("Something that goes away when an interactable's lock opens: a padlock, a chain, a board.");
  t.Field("_GameObject", &Interactable_UnlockRemove::removeObject)
      .Means("the object that goes away when the lock opens (a padlock, a chain)")
      .Op("Action", &Interactable_UnlockRemove::Action);
}

void Interactable_UnlockRemove::Action() {
  if (removeObject) scene().Destroy(removeObject.get());
}
