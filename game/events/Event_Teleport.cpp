/*
 * Blinks the player to a target's position and, with a positive timer, blinks them back
 * afterwards. Action starts the Teleport routine, which does its work between waits, and active_
 * bars a second start until it ends. Eventer polls active() before it switches the object off,
 * since the routine runs on this component.
 */
#include "game/events/Event_Teleport.h"

#include "engine/core/Scene.h"
#include "game/player/Player.h"

NW_REGISTER_COMPONENT(Event_Teleport)

namespace {
constexpr double kBlink = 0.1;
}

void Event_Teleport::Describe(nw::TypeBuilder<Event_Teleport>& t) {
  t.Summary(
      "Moves the player elsewhere behind a quick blink, for good or for a while (a glimpse of another room, a "
      "hallway that loops back).");
  t.Field("_TargetTransform", &Event_Teleport::targetTransform)
      .Means("where the player is moved to")
      .Field("_StaticY", &Event_Teleport::staticY)
      .Means("keeps the player's height")
      .Field("Timer", &Event_Teleport::timer)
      .Means("seconds before the player is moved back; 0 for good").Range(0, 100000)
      .Field("_OriginalPosition", &Event_Teleport::originalPosition_)
      .Field("_Active", &Event_Teleport::active_)
      .Op("Action", &Event_Teleport::Action);
}

void Event_Teleport::Start() {
  nw::GameObject* p = scene().FindWithTag("Playr");
  player_ = p ? p->GetComponent<Player>() : nullptr;
}

void Event_Teleport::Action() {
  if (!player_ || !targetTransform || active_ || !gameObject().activeInHierarchy()) return;
  active_ = true;
  StartRoutine(Teleport());
}

nw::Routine Event_Teleport::Teleport() {
  nw::Transform& body = player_->transform();
  nw::Vec3 to = targetTransform->transform().position();
  // The height is taken before the eyes close, so a target at y 5 with the player at y 1 gives y
  // 1.
  if (staticY) to.y = body.position().y;
  player_->CloseEyesFast();
  co_await nw::Wait(kBlink);
  // The player may vanish during a wait, so the reference is tested after the waits that precede
  // its use.
  if (!player_) co_return;
  originalPosition_ = player_->transform().position();
  player_->transform().SetPosition(to);
  player_->OpenEyesFast();
  co_await nw::Wait(kBlink);
  // With timer 5 the routine stays active for about 5.4 s: four blinks of 0.1 s plus the stay;
  // without one, 0.2 s.
  if (timer > 0) {
    co_await nw::Wait(timer);
    if (!player_) co_return;
    player_->CloseEyesFast();
    co_await nw::Wait(kBlink);
    if (!player_) co_return;
    player_->transform().SetPosition(originalPosition_);
    player_->OpenEyesFast();
    co_await nw::Wait(kBlink);
  }
  active_ = false;
}
