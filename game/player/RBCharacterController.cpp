/*
 * Each frame the stored two-axis input is scaled, capped, turned into the view's flattened
 * directions and handed to the capsule as a displacement. The cap, actMaxSpeed, is shared with the
 * speed methods, which set it at once or through a routine; each new request first stops a fade in
 * progress. Awake has to run before them, since it derives the walking and running speeds. Under
 * the height lock Update moves the capsule first and LateUpdate then puts the height back.
 */
#include "game/player/RBCharacterController.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/player/Player.h"
#include "game/player/ViewTurn.h"

NW_REGISTER_COMPONENT(RBCharacterController)

namespace {
constexpr const char* kPlatformTag = "PlayerPlatform";
}  // namespace

void RBCharacterController::Describe(nw::TypeBuilder<RBCharacterController>& t) {
  t.Summary(
      "The body controller: turns the active input driver's input into a camera-relative walk of the player's "
      "capsule, walking or running, riding moving platforms.");
  t.Field("active", &RBCharacterController::active)
      .Field("_acceleration", &RBCharacterController::acceleration)
      .Field("_maxSpeed", &RBCharacterController::maxSpeed)
      .Field("_addMaxSpeedRun", &RBCharacterController::addMaxSpeedRun)
      .Field("_walkSpeed", &RBCharacterController::walkSpeed)
      .Field("_runSpeed", &RBCharacterController::runSpeed)
      .Field("_actMaxSpeed", &RBCharacterController::actMaxSpeed)
      .Field("GroundDistance", &RBCharacterController::GroundDistance)
      .Field("Ground", &RBCharacterController::Ground)
      .Field("_CC", &RBCharacterController::cc)
      .Field("_MoveInput", &RBCharacterController::moveInput)
      .Field("_isGrounded", &RBCharacterController::isGrounded)
      .Field("_GroundCheckPosition", &RBCharacterController::groundCheckPosition)
      .Field("_Player", &RBCharacterController::player)
      .Field("_Gravity", &RBCharacterController::gravity)
      .Field("_onPlatform", &RBCharacterController::onPlatform)
      .Field("_dampXMovement", &RBCharacterController::dampXMovement)
      .Field("_StaticY", &RBCharacterController::staticY)
      .Field("_OrigY", &RBCharacterController::origY)
      .Op("Enable", &RBCharacterController::Enable)
      .Op("Disable", &RBCharacterController::Disable)
      .Op("WalkSpeed", &RBCharacterController::WalkSpeed)
      .Op("RunSpeed", &RBCharacterController::RunSpeed)
      .Op("SetSpeed", &RBCharacterController::SetSpeed)
      .Op("FadeToSpeed", &RBCharacterController::FadeToSpeed)
      .Op("RestoreHeightLock", &RBCharacterController::RestoreHeightLock)
      .Op("RefreshLockedHeight", &RBCharacterController::RefreshLockedHeight);
}

void RBCharacterController::Awake() {
  cc = GetComponent<nw::CharacterController>();
  player = GetComponent<Player>();
  // This has to follow the capsule lookup, because the capsule's height decides where the check
  // sits.
  UpdateGroundCheck();
  walkSpeed = maxSpeed;
  // With the default fields walking is capped at 2.9 and running at 2.9 + 0.7 = 3.6.
  runSpeed = maxSpeed + addMaxSpeedRun;
  StopRoutine(speedFade);
  actMaxSpeed = maxSpeed;
  // The level's own choice is kept apart from staticY, which may change during play, so that
  // RestoreHeightLock can return to it.
  sceneStaticY_ = staticY;
  sceneGravity_ = gravity;
  if (staticY) {
    gravity = 0;
    origY = transform().position().y;
  }
}

void RBCharacterController::UpdateGroundCheck() {
  // Under the feet where the player stands now (and at the current capsule height), not at the
  // spawn point: a player who walked off the spawn spot must still know whether he stands.
  const float height = cc ? cc->height() : 2.0f;
  // This takes the object's position as the capsule's middle. At height 2 the point lies 0.9 below
  // it, so a sphere of radius 0.2 reaches 0.1 past the sole.
  groundCheckPosition = transform().position() - nw::Vec3(0, height * 0.5f - 0.1f, 0);
}

void RBCharacterController::Update() {
  nw::CharacterController* capsule = cc.get();
  if (!capsule || !capsule->isActiveAndEnabled()) return;
  // An inactive body returns before reading moveInput, so the last input stays stored and counts
  // again as soon as active is set.
  if (!active) {
    capsule->Move(nw::Vec3(0.0f));
    return;
  }
  UpdateGroundCheck();
  nw::PhysicsWorld* physics = nw::PhysicsWorld::Of(engine());
  isGrounded = physics && physics->CheckSphere(groundCheckPosition, GroundDistance, Ground, false);

  // The input's y axis becomes forward motion. The factor works as a gain, not a build-up over
  // time: at 5, a stick pushed to 0.58 already asks for the 2.9 walking cap.
  nw::Vec3 v = nw::Vec3(moveInput.x, 0, moveInput.y) * acceleration;
  const float speed = glm::length(v);
  // The cap applies to the vector's length, so walking diagonally is no faster than straight
  // ahead. The inner test avoids dividing by zero should the cap be negative while there is no
  // input.
  if (speed > actMaxSpeed) v = speed > 0 ? v / speed * actMaxSpeed : nw::Vec3(0.0f);
  // Damping comes after the cap, so it really slows the player: at a cap of 2.9, pure sidestepping
  // drops to 1.45 and walking backward to about 0.97.
  if (dampXMovement) {
    v.x *= 0.5f;
    if (v.z < 0) v.z /= 3;
  }

  // Walking follows where the player looks, flattened onto the floor.
  nw::Vec3 forward = transform().forward(), right = transform().right();
  if (nw::Camera* cam = nw::Camera::main(engine())) {
    const nw::Quat look = view::ViewRotation(cam->transform());
    forward = look * nw::math::kForward;
    right = look * nw::math::kRight;
  }
  // Looking 60 degrees down leaves the forward vector only half its length once y is cleared;
  // normalizing restores it, so the pitch of the view does not slow the walk.
  forward.y = 0;
  right.y = 0;
  forward = nw::math::SafeNormalize(forward);
  right = nw::math::SafeNormalize(right);
  nw::Vec3 velocity = forward * v.z + right * v.x;
  // Gravity is added after flattening, as a velocity that does not accumulate: at -200 a frame of
  // 0.02 s asks for a drop of 4 units.
  velocity.y += gravity;
  capsule->Move(velocity * static_cast<float>(engine().time().deltaTime));
}

void RBCharacterController::LateUpdate() {
  if (!staticY) return;
  nw::Vec3 p = transform().position();
  if (p.y == origY) return;
  p.y = origY;
  transform().SetPosition(p);
}

// Becoming a child of the platform lets its motion carry the player. While onPlatform is set,
// entering another platform changes nothing.
void RBCharacterController::OnTriggerEnter(nw::Collider& other) {
  if (onPlatform || !other.gameObject().CompareTag(kPlatformTag)) return;
  onPlatform = true;
  transform().SetParent(&other.transform());
  nw::Log::Info("OnPlatform");
}

void RBCharacterController::OnTriggerExit(nw::Collider& other) {
  if (!onPlatform || !other.gameObject().CompareTag(kPlatformTag)) return;
  onPlatform = false;
  // The player goes back to having no parent, whatever the parent was before the ride.
  transform().SetParent(nullptr);
  nw::Log::Info("LeavePlatform");
}

void RBCharacterController::WalkSpeed() { SetSpeed(walkSpeed); }

void RBCharacterController::RunSpeed() { SetSpeed(runSpeed); }

// A running fade would overwrite the new cap on its next step, so it is stopped first.
void RBCharacterController::SetSpeed(float NewSpeed) {
  StopRoutine(speedFade);
  actMaxSpeed = NewSpeed;
}

// The fade starts from the current cap, so reversing one halfway causes no jump in speed.
void RBCharacterController::FadeToSpeed(bool toWalking, float aTime) {
  StopRoutine(speedFade);
  speedFade = StartRoutine(SpeedFadeRoutine(toWalking ? walkSpeed : runSpeed, aTime));
}

nw::Routine RBCharacterController::SpeedFadeRoutine(float target, float aTime) {
  const float from = actMaxSpeed;
  double t = 0;
  // Ends on the last step short of the target, as the game always has.
  for (;;) {
    // Fading from 2.9 to 3.6 over 1 s in frames of 0.25 s writes 2.9, 3.075, 3.25 and 3.425, then
    // ends.
    actMaxSpeed = nw::math::Lerp(from, target, static_cast<float>(t));
    co_await nw::NextFrame();
    t += aTime > 0 ? engine().time().deltaTime / aTime : 1.0;
    if (t >= 1) co_return;
  }
}

void RBCharacterController::RestoreHeightLock() {
  staticY = sceneStaticY_;
  RefreshLockedHeight();
}

// Without this, LateUpdate would pull a player who was just placed elsewhere back to the old
// height.
void RBCharacterController::RefreshLockedHeight() {
  if (staticY) origY = transform().position().y;
}
