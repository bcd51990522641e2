#include "game/player/CameraFollowPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

NW_REGISTER_COMPONENT(CameraFollowPlayer)

void CameraFollowPlayer::Describe(nw::TypeBuilder<CameraFollowPlayer>& t) {
  t.Field("_PlayerTransform", &CameraFollowPlayer::_PlayerTransform)
      .Field("_follow", &CameraFollowPlayer::_follow)
      .Field("_TargetPosition", &CameraFollowPlayer::_TargetPosition)
      .Field("speed", &CameraFollowPlayer::speed)
      .Field("_OriginalRotation", &CameraFollowPlayer::_OriginalRotation)
      .Field("_CameraTransform", &CameraFollowPlayer::_CameraTransform);
}

void CameraFollowPlayer::Start() {
  _PlayerTransform = scene().FindWithTag("Playr");
  if (transform().childCount() > 0) {
    _CameraTransform = &transform().GetChild(0)->gameObject();
    _OriginalRotation = _CameraTransform->transform().rotation();
  }
  StartRoutine(Turn());
}

void CameraFollowPlayer::OnTriggerEnter(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr")) _follow = true;
}

void CameraFollowPlayer::OnTriggerExit(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr")) _follow = false;
}

nw::Routine CameraFollowPlayer::Turn() {
  for (;;) {
    nw::GameObject* cam = _CameraTransform.get();
    if (cam) {
      nw::Transform& t = cam->transform();
      nw::Vec3 target = nw::math::ToEuler(_OriginalRotation);
      nw::GameObject* player = _PlayerTransform.get();
      if (_follow && player) {
        _TargetPosition = player->transform().position();
        const nw::Vec3 toward = _TargetPosition - t.position();
        if (glm::length(toward) > 1e-4f) target = nw::math::ToEuler(nw::math::LookRotation(toward));
      }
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
