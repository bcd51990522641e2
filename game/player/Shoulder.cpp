/*
 * Update eases the arm's rotation toward the view and LateUpdate then places it at the camera,
 * once the frame's movement is done. Both rely on the camera found in Start and do nothing without
 * one. The lock changes the easing rate and the pitch aimed at, while yaw follows the view in
 * either state.
 */
#include "game/player/Shoulder.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/player/Player.h"
#include "game/player/ViewTurn.h"

NW_REGISTER_COMPONENT(Shoulder)

void Shoulder::Describe(nw::TypeBuilder<Shoulder>& t) {
  t.Summary(
      "The arm rig that carries the hand-held items: it follows the camera's position at once and its rotation "
      "with a lag; while held (locked) it keeps the last pitch seen near level.");
  // After the body controller, so that the arm follows a camera the height lock already placed.
  t.Order(10)
      .Field("speed", &Shoulder::speed)
      .Field("origspeed", &Shoulder::origspeed)
      .Field("lockspeed", &Shoulder::lockspeed)
      .Field("lerpTime", &Shoulder::lerpTime)
      .Field("currentLerpTime", &Shoulder::currentLerpTime)
      .Field("_Camera", &Shoulder::camera)
      .Field("_LockedEulX", &Shoulder::lockedEulX)
      .Field("locked", &Shoulder::locked)
      .Op("LockArm", &Shoulder::LockArm)
      .Op("UnlockArm", &Shoulder::UnlockArm);
}

void Shoulder::Start() {
  origspeed = speed;
  // The default 0.9 gives a locked rate of 0.15.
  lockspeed = speed / 6;
  nw::Camera* cam = nullptr;
  if (Player* player = GetComponentInParent<Player>(true))
    cam = player->gameObject().GetComponentInChildren<nw::Camera>(true);
  if (!cam) cam = nw::Camera::main(engine());
  if (cam) camera = &cam->gameObject();
}

void Shoulder::Update() {
  nw::GameObject* cam = camera.get();
  if (!cam) return;
  const nw::Vec3 view = nw::math::ToEuler(view::ViewRotation(cam->transform()));
  // The band is about level: from 35 degrees up to 15 degrees down, on a signed pitch.
  const float signedPitch = nw::math::DeltaAngle(0, view.x);
  // The pitch is stored unsigned, so 10 degrees up is kept as 350; LerpAngle takes the short way
  // round. It is refreshed while locked too, so a held arm still follows small tilts.
  if (signedPitch > -35 && signedPitch < 15) lockedEulX = view.x;
  const float rate = locked ? lockspeed : origspeed;
  const float targetPitch = locked ? lockedEulX : view.x;
  currentLerpTime = std::min(currentLerpTime + static_cast<float>(engine().time().deltaTime), lerpTime);
  // The factor grows from 0 to the full rate over lerpTime, then stays there as a share of the
  // remaining angle per frame. A gap of 10 degrees shrinks to 1 in one frame unlocked, but only to
  // 8.5 locked.
  const float factor = lerpTime > 0 ? currentLerpTime / lerpTime * rate : rate;
  const nw::Vec3 own = transform().eulerAngles();
  transform().SetEulerAngles(nw::Vec3(nw::math::LerpAngle(own.x, targetPitch, factor),
                                      nw::math::LerpAngle(own.y, view.y, factor), 0));
}

void Shoulder::LateUpdate() {
  if (nw::GameObject* cam = camera.get()) transform().SetPosition(cam->transform().position());
}
