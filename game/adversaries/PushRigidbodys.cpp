/*
 * Turns the controller's contacts into pushes and noise. Every contact that passes the filter can
 * push, but only one that finds wait_ clear makes a noise; that one sets wait_, and QuietTime
 * clears it again.
 */
#include "game/adversaries/PushRigidbodys.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/adversaries/GlitchCheck.h"
#include "game/adversaries/Ghost.h"
#include "game/interaction/Moving.h"

NW_REGISTER_COMPONENT(PushRigidbodys)

void PushRigidbodys::Describe(nw::TypeBuilder<PushRigidbodys>& t) {
  t.Summary(
      "On the player: loose objects the player walks into are shoved along the floor, and a bump (at most one "
      "every 2 s) makes the object's sound and calls the ghost to it.");
  t.Field("pushPower", &PushRigidbodys::pushPower).Field("_wait", &PushRigidbodys::wait_);
}

void PushRigidbodys::Awake() {
  if (nw::GameObject* g = scene().FindWithTag("Ghost")) ghost_ = g->GetComponent<Ghost>();
}

void PushRigidbodys::OnControllerColliderHit(const nw::ControllerColliderHit& hit) {
  nw::Rigidbody* body = hit.rigidbody;
  // A contact rejected here gives neither push nor noise. The null tests come first, since the
  // later lines use body and hit.gameObject unchecked.
  if (!body || body->isKinematic() || !hit.gameObject || hit.gameObject->GetComponent<GlitchCheck>())
    return;
  // Stepping down onto an object does not shove it away under the feet.
  if (hit.moveDirection.y >= -0.3f && hit.controller) {
    // The push grows with the controller's speed: velocity (3, -1, 0) with pushPower 2 gives (6,
    // -2, 0), flattened to (6, 0, 0).
    nw::Vec3 force = hit.controller->velocity() * pushPower;
    force.y = 0;
    body->AddForceAtPosition(force, hit.point);
  }
  if (wait_) return;
  wait_ = true;
  if (auto* moving = hit.gameObject->GetComponent<Moving>()) moving->MakeSound();
  if (ghost_) ghost_->SetFollowPosition(hit.gameObject->transform().position());
  // Holds the last bump that made a noise, not the last contact.
  lastHitObject_ = hit.gameObject;
  StartRoutine(QuietTime());
}

nw::Routine PushRigidbodys::QuietTime() {
  co_await nw::Wait(kQuietTime);
  wait_ = false;
}
