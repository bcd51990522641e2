/*
 * Turns a prop's camera with one endless routine, started in Start. The trigger callbacks only
 * flip `follow`; the routine reads that flag every frame, picks the player or the resting rotation
 * as its target and eases the camera toward it.
 */
#include "game/player/CameraFollowPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

NW_REGISTER_COMPONENT(CameraFollowPlayer)

void CameraFollowPlayer::Describe(nw::TypeBuilder<CameraFollowPlayer>& t) {
  t.Summary(
      "A security-camera prop: its camera (the first child) turns toward the player while the player is inside its "
      "trigger volume, and back to where it looked when the player leaves.");
  t.Field("_PlayerTransform", &CameraFollowPlayer::playerTransform)
      .Field("_follow", &CameraFollowPlayer::follow)
      .Field("_TargetPosition", &CameraFollowPlayer::targetPosition)
      .Field("speed", &CameraFollowPlayer::speed)
      .Field("_OriginalRotation", &CameraFollowPlayer::originalRotation)
      .Field("_CameraTransform", &CameraFollowPlayer::cameraTransform);
}

void CameraFollowPlayer::Start() {
  playerTransform = scene().FindWithTag("Playr");
  if (transform().childCount() > 0) {
    cameraTransform = &transform().GetChild(0)->gameObject();
    originalRotation = cameraTransform->transform().rotation();
  }
  // Started after the resting rotation is stored, because the routine eases toward that rotation
  // whenever it has no player to follow.
  StartRoutine(Turn());
}

void CameraFollowPlayer::OnTriggerEnter(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr")) follow = true;
}

void CameraFollowPlayer::OnTriggerExit(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr")) follow = false;
}

nw::Routine CameraFollowPlayer::Turn() {
  for (;;) {
    nw::GameObject* cam = cameraTransform.get();
    if (cam) {
      nw::Transform& t = cam->transform();
      nw::Vec3 target = nw::math::ToEuler(originalRotation);
      nw::GameObject* player = playerTransform.get();
      if (follow && player) {
        targetPosition = player->transform().position();
        const nw::Vec3 toward = targetPosition - t.position();
        // A player at the camera's own position gives no direction to look in, so the resting
        // target stays for that frame.
        if (glm::length(toward) > 1e-4f) target = nw::math::ToEuler(nw::math::LookRotation(toward));
      }
      // Each frame closes a share of the angle still left, so the turn slows as it arrives: 60
      // degrees off, with a frame of 0.02 and speed 1, it moves 1.2 degrees.
      const float k = static_cast<float>(engine().time().deltaTime) * speed;
      const nw::Vec3 now = t.eulerAngles();
      float pitch = nw::math::LerpAngle(now.x, target.x, k);
      const float yaw = nw::math::LerpAngle(now.y, target.y, k);
      // At most 30 degrees down; looking up stays looking up.
      if (nw::math::DeltaAngle(0, pitch) > kMaxPitch) pitch = kMaxPitch;
      t.SetEulerAngles(nw::Vec3(pitch, yaw, 0));
    }
    co_await nw::NextFrame();
  }
}
