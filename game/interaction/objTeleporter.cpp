/*
 * Moves the player to a target through a routine that waits first. Start finds the player by tag,
 * Action starts the routine, and pending_ keeps its handle so that one teleport at most is
 * waiting.
 */
#include "game/interaction/objTeleporter.h"

#include "engine/core/Scene.h"
#include "game/player/Player.h"

NW_REGISTER_COMPONENT(objTeleporter)

void objTeleporter::Describe(nw::TypeBuilder<objTeleporter>& t) {
  t.Summary(
      "A door or hatch that moves the player to another place (through a crawl space, crouching), after an "
      "optional wait; a new use replaces a teleport still waiting.");
  t.Field("_target", &objTeleporter::target)
      .Means("where the player is moved to")
      .Field("modifyYPosition", &objTeleporter::modifyYPosition)
      .Means("takes the target's height too")
      .Field("crouch", &objTeleporter::crouch)
      .Means("the player arrives crouching")
      .Field("_crouchHeight", &objTeleporter::crouchHeight)
      .Means("the crouching height, metres").Range(0, 2)
      .Field("_lockMovement", &objTeleporter::lockMovement)
      .Means("the player cannot walk while it waits")
      .Field("_WaitSeconds", &objTeleporter::waitSeconds)
      .Means("seconds before the player is moved").Range(0, 1000)
      .Op("Action", &objTeleporter::Action)
      .Means("moves the player (after the wait)");
}

void objTeleporter::Start() {
  nw::GameObject* p = scene().FindWithTag("Playr");
  playr_ = p ? p->GetComponent<Player>() : nullptr;
}

void objTeleporter::Action() {
  // The old teleport is cancelled before the checks, so a use with no target set still stops one
  // that was waiting.
  StopRoutine(pending_);
  if (playr_ && target && gameObject().activeInHierarchy()) pending_ = StartRoutine(TeleportAfterWait());
}

nw::Routine objTeleporter::TeleportAfterWait() {
  co_await nw::Wait(waitSeconds);
  // Checked again because the player or the target may have been destroyed during the wait. The
  // settings are also read now, so changes made meanwhile take effect.
  if (playr_ && target)
    playr_->Teleport(&target->transform(), modifyYPosition, crouch, crouchHeight, lockMovement);
}
