#include "game/adversaries/TriggerGhost.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "game/adversaries/Ghost.h"

NW_REGISTER_COMPONENT(TriggerGhost)

void TriggerGhost::Describe(nw::TypeBuilder<TriggerGhost>& t) {
  t.Summary(
      "A noise point: with its chance it sends the ghost to where this object is, if she can walk there (a dropped "
      "bottle, a scare figure, a scene call list).");
  t.Field("_possibility", &TriggerGhost::possibility)
      .Op("TriggerGhostPosition", &TriggerGhost::TriggerGhostPosition);
}

void TriggerGhost::Awake() {
  if (nw::GameObject* g = scene().FindWithTag("Ghost")) ghost_ = g->GetComponent<Ghost>();
}

void TriggerGhost::TriggerGhostPosition() {
  if (!ghost_) Awake();  // the ghost may have been created after this object
  if (!ghost_ || !ghost_->IsGhostAlive()) return;
  if (engine().random().Value() > possibility) return;
  // An unreachable noise stays silent: she would only stand at a wall listening.
  const nw::Vec3 here = transform().position();
  if (ghost_->DestinationReachable(here)) ghost_->SetFollowPosition(here);
}
