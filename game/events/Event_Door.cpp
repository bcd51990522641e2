/*
 * Compares the door's state with the wanted one and moves it only when they differ; any status but
 * Closed counts as open. The lock is dealt with around the move.
 */
#include "game/events/Event_Door.h"

#include "game/interaction/objDoor.h"

NW_REGISTER_COMPONENT(Event_Door)

void Event_Door::Describe(nw::TypeBuilder<Event_Door>& t) {
  t.Summary("Drives a door to a wanted state: open or shut, locked or not (a door slams behind the player).");
  t.Field("_Door", &Event_Door::door)
      .Means("the door driven")
      .Field("_Open", &Event_Door::open)
      .Means("true opens it, false shuts it")
      .Field("_Lock", &Event_Door::lock)
      .Means("locks it as well")
      .Op("Action", &Event_Door::Action);
}

void Event_Door::Action() {
  if (!door) return;
  // With lock off the door is unlocked even when it needs no move, and before the move if it does.
  if (!lock) door->UnlockDoor();
  const bool isOpen = door->doorStatus != objDoor::DoorStatus::Closed;
  if (isOpen && !open)
    door->Action2();
  else if (!isOpen && open)
    door->OpenDoorManual();
  // Locked last, so that a door that had to move was free to move first.
  if (lock) door->LockDoor();
}
