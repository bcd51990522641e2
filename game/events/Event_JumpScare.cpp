/*
 * Hides its object in Awake and lets a routine show it for a while at Action. With a delay of 2
 * and a time of 1 it appears 2 s after the call and goes 1 s later.
 */
#include "game/events/Event_JumpScare.h"

NW_REGISTER_COMPONENT(Event_JumpScare)

void Event_JumpScare::Describe(nw::TypeBuilder<Event_JumpScare>& t) {
  t.Summary("Shows an object for a moment (a figure at the end of the corridor), hidden until then.");
  t.Field("_GameObject", &Event_JumpScare::target)
      .Means("the object shown (hidden until then)")
      .Field("_time", &Event_JumpScare::time)
      .Means("seconds it shows").Range(0, 1000)
      .Field("_delay", &Event_JumpScare::delay)
      .Means("seconds before it shows").Range(0, 1000)
      .Op("Action", &Event_JumpScare::Action);
}

void Event_JumpScare::Awake() {
  if (target) target->SetActive(false);
}

void Event_JumpScare::Action() {
  if (target && gameObject().activeInHierarchy()) StartRoutine(Show());
}

nw::Routine Event_JumpScare::Show() {
  co_await nw::Wait(delay);
  // Checked again after each wait, since the object may be gone by then.
  if (target) target->SetActive(true);
  co_await nw::Wait(time);
  if (target) target->SetActive(false);
}
