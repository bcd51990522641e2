/*
 * Forwards a use of the object to the player's Interactions component, found once in Start and
 * kept. OnUse in the header calls Action, which passes this object and its rotate flag on.
 */
#include "game/interaction/objWatchable.h"

#include "engine/core/Scene.h"
#include "game/interaction/Interactions.h"

NW_REGISTER_COMPONENT(objWatchable)

void objWatchable::Describe(nw::TypeBuilder<objWatchable>& t) {
  t.Summary("An object the player picks up to look at closely (a photograph, a note), turning it in the hands.");
  t.Field("rotateOnPickup", &objWatchable::rotateOnPickup)
      .Means("turns it to face the eyes when picked up")
      .Op("Action", &objWatchable::Action)
      .Means("lifts it to the eyes, or puts it back");
}

void objWatchable::Start() {
  if (nw::GameObject* p = scene().FindWithTag("Playr")) interactions_ = p->GetComponentInChildren<Interactions>(true);
}

void objWatchable::Action() {
  // The same call serves lifting and putting back, as no held state is kept here; without an
  // Interactions it does nothing.
  if (interactions_) interactions_->LookAtObject(&gameObject(), rotateOnPickup);
}
