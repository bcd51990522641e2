/*
 * Turns the head by a limited step in each LateUpdate, toward either the player or the resting
 * rotation worked out in Start. FollowPlayer and StopFollow only flip lookAtPlayer, so a change of
 * target carries on from the head's current rotation without a jump.
 */
#include "game/adversaries/ZombieAnimated_Head.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

NW_REGISTER_COMPONENT(ZombieAnimated_Head)

namespace {
// The head looks from a little below itself: its gaze comes up from under the brow.
constexpr float kGazeDrop = 0.5f;
// At rest the head hangs forward.
constexpr float kHang = 0.8f;
}  // namespace

void ZombieAnimated_Head::Describe(nw::TypeBuilder<ZombieAnimated_Head>& t) {
  t.Summary(
      "A zombie's head that turns toward the player while `LookAtPlayer` is set (by the zombie's "
      "Zombie_LookAtPlayer trigger, or a scene call list), and sinks back to hanging forward when not.");
  t.Field("LookAtPlayer", &ZombieAnimated_Head::lookAtPlayer)
      .Field("_Speed", &ZombieAnimated_Head::speed)
      .Op("FollowPlayer", &ZombieAnimated_Head::FollowPlayer)
      .Op("StopFollow", &ZombieAnimated_Head::StopFollow);
}

void ZombieAnimated_Head::Start() {
  player_ = scene().FindWithTag("Playr");
  if (!player_) {
    nw::Log::Info("Cant Grab Player on Zombie_Lookatplayer");
    scene().Destroy(this);
    return;
  }
  // Rest is taken once from the starting forward direction: (0, 0, 1) becomes (0, -0.8, 1), about
  // 39 degrees downward.
  nw::Vec3 hanging = transform().forward();
  hanging.y -= kHang;
  lookIdleRotation_ = nw::math::LookRotation(hanging);
}

void ZombieAnimated_Head::LateUpdate() {
  // The largest turn for this frame: at 36 degrees a second, a 0.02 s frame allows 0.72 degrees
  // toward the player and 0.36 back to rest.
  const float step = speed * static_cast<float>(engine().time().deltaTime);
  const nw::Quat now = transform().rotation();
  if (lookAtPlayer && player_) {
    const nw::Vec3 from = transform().position() - nw::Vec3(0, kGazeDrop, 0);
    const nw::Vec3 to = player_->transform().position() - from;
    // A vector of almost no length has no direction to look along, so the head keeps its rotation
    // for that frame.
    if (glm::length(to) > 1e-4f)
      transform().SetRotation(nw::math::RotateTowards(now, nw::math::LookRotation(to), step));
  } else if (nw::math::Angle(now, lookIdleRotation_) > 1e-3f) {
    transform().SetRotation(nw::math::RotateTowards(now, lookIdleRotation_, step * 0.5f));
  }
}
