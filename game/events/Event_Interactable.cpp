/*
 * Applies up to three changes to one interactable, each behind its own flag, in a fixed order.
 * With no flag set, or no target, nothing happens.
 */
#include "game/events/Event_Interactable.h"

#include "game/interaction/Interactable.h"

NW_REGISTER_COMPONENT(Event_Interactable)

void Event_Interactable::Describe(nw::TypeBuilder<Event_Interactable>& t) {
  t.Summary("Locks, unlocks or removes an interactable object (the front door locks itself, a drawer frees).");
  t.Field("_Target", &Event_Interactable::target)
      .Means("the interactable changed")
      .Field("_Lock", &Event_Interactable::lock)
      .Means("locks it")
      .Field("_Unlock", &Event_Interactable::unlock)
      .Means("unlocks it")
      .Field("_Destroy", &Event_Interactable::destroy)
      .Means("removes it")
      .Op("Action", &Event_Interactable::Action);
}

void Event_Interactable::Action() {
  if (!target) return;
  // Lock, then unlock: with both set the object ends unlocked.
  if (lock) target->SetLocked(true);
  if (unlock) target->SetLocked(false);
  // Removal comes last, because the calls above still need the target; the lock flags can be set
  // along with it.
  if (destroy) target->Destroy();
}
