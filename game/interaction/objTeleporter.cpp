#include "game/interaction/objTeleporter.h"

#include "engine/core/Scene.h"
#include "game/player/Player.h"

NW_REGISTER_COMPONENT(objTeleporter)

void objTeleporter::Describe(nw::TypeBuilder<objTeleporter>& t) {
  t.Summary(
      "A door or hatch that moves the player to another place (through a crawl space, crouching), after an "
      "optional wait; a new use replaces a teleport still waiting.");
  t.Field("_target", &objTeleporter::target)
      .Field("modifyYPosition", &objTeleporter::modifyYPosition)
      .Field("crouch", &objTeleporter::crouch)
      .Field("_crouchHeight", &objTeleporter::crouchHeight)
      .Field("_lockMovement", &objTeleporter::lockMovement)
      .Field("_WaitSeconds", &objTeleporter::waitSeconds)
      .Op("Action", &objTeleporter::Action);
}

void objTeleporter::Start() {
  nw::GameObject* p = scene().FindWithTag("Playr");
  playr_ = p ? p->GetComponent<Player>() : nullptr;
}

void objTeleporter::Action() {
  StopRoutine(pending_);
  if (playr_ && target && gameObject().activeInHierarchy()) pending_ = StartRoutine(TeleportAfterWait());
}

nw::Routine objTeleporter::TeleportAfterWait() {
  co_await nw::Wait(waitSeconds);
  if (playr_ && target)
    playr_->Teleport(&target->transform(), modifyYPosition, crouch, crouchHeight, lockMovement);
}
