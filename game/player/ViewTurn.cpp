/*
 * A look movement is split over two transforms, yaw and pitch separately, so that neither tilts
 * the other's axis. The view is read back from the camera's world rotation, which includes
 * whatever its parents add.
 */
#include "game/player/ViewTurn.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace view {

void Turn(nw::GameObject& player, float yaw, float pitch) {
  nw::Camera* cam = player.GetComponentInChildren<nw::Camera>(true);
  if (!cam) return;
  nw::Transform& camera = cam->transform();
  // The head is the camera's grandparent. Where there is none, yaw is skipped and pitch still
  // applies.
  nw::Transform* eyes = camera.parent();
  nw::Transform* head = eyes ? eyes->parent() : nullptr;
  if (head && yaw != 0) {
    nw::Vec3 e = head->localEulerAngles();
    e.y = nw::math::Repeat(e.y + yaw, 360);
    head->SetLocalEulerAngles(e);
  }
  if (pitch != 0) {
    nw::Vec3 e = camera.localEulerAngles();
    // A camera 10 degrees up may be stored as 350. DeltaAngle turns that into -10, so adding 5
    // gives -5; clamping 355 directly would throw the view down to 80.
    const float signedPitch = nw::math::DeltaAngle(0, e.x) + pitch;
    e.x = std::clamp(signedPitch, -kMaxPitch, kMaxPitch);
    camera.SetLocalEulerAngles(e);
  }
}

nw::Quat ViewRotation(const nw::Transform& camera) { return camera.rotation(); }

float ViewPitch(const nw::Transform& camera) {
  return nw::math::Repeat(nw::math::ToEuler(ViewRotation(camera)).x, 360);
}

}  // namespace view
