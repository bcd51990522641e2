/*
 * Turns trigger contacts of the player into the Eventer's collision condition. Awake registers the
 * condition, entering sets it and tries to fire, and leaving clears it.
 */
#include "game/events/EventerCollision.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/events/Eventer.h"

NW_REGISTER_COMPONENT(EventerCollision)

void EventerCollision::Describe(nw::TypeBuilder<EventerCollision>& t) {
  t.Summary(
      "The volume of a scripted event: tells its Eventer (on this object or above it) when the player walks in and "
      "out.");
  t.Field("_Activated", &EventerCollision::activated_).Field("_Event", &EventerCollision::event_)
      .Means("the Eventer it tells; the one on its own object when empty");
}

// At creation, so that the Eventer knows it needs the player inside before anything can fire.
void EventerCollision::Awake() {
  event_ = GetComponentInParent<Eventer>(true);
  // With no Eventer to tell, the volume switches its object off.
  if (!event_) {
    gameObject().SetActive(false);
    return;
  }
  event_->UseCollision();
}

void EventerCollision::OnTriggerEnter(nw::Collider& other) {
  // activated_ lets one entry through until an exit, so further enter calls do not fire again.
  if (!event_ || activated_ || !other.gameObject().CompareTag("Playr")) return;
  activated_ = true;
  // The condition must be set first, because Action reads it at once.
  event_->SetCollision(true);
  event_->Action();
}

void EventerCollision::OnTriggerExit(nw::Collider& other) {
  if (!event_ || !activated_ || !other.gameObject().CompareTag("Playr")) return;
  activated_ = false;
  event_->SetCollision(false);
}
