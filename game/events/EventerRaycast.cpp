/*
 * Passes the player's gaze on to an Eventer as its look condition. Awake registers the condition,
 * Activate sets it and tries to fire, and Deactivate clears it, which also readies the next
 * Activate.
 */
#include "game/events/EventerRaycast.h"

#include "engine/core/Scene.h"
#include "game/events/Eventer.h"

NW_REGISTER_COMPONENT(EventerRaycast)

void EventerRaycast::Describe(nw::TypeBuilder<EventerRaycast>& t) {
  t.Summary(
      "The look target of a scripted event (its collider tagged \"EventRaycast\"): tells its Eventer when the "
      "player's view ray comes onto it and goes off it (CamRaycastEvent).");
  t.Field("_Activated", &EventerRaycast::activated_)
      .Field("_Event", &EventerRaycast::event_)
      .Means("the Eventer it tells, usually on its parent")
      .Op("Activate", &EventerRaycast::Activate)
      .Op("Deactivate", &EventerRaycast::Deactivate);
}

void EventerRaycast::Awake() {
  event_ = GetComponentInParent<Eventer>(true);
  if (!event_) {
    gameObject().SetActive(false);
    return;
  }
  event_->UseRaycast();
}

void EventerRaycast::Activate() {
  // Repeated calls while the gaze rests here do nothing, so one look makes one attempt.
  if (!event_ || activated_) return;
  activated_ = true;
  // Set before Action, which tests it straight away.
  event_->SetRaycast(true);
  event_->Action();
}

void EventerRaycast::Deactivate() {
  activated_ = false;
  if (event_) event_->SetRaycast(false);
}
