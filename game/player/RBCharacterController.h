#pragma once
// The body controller: turns the active input driver's two-axis input into a camera-relative
// walk of the player's capsule every frame, with an acceleration factor, a speed cap that is
// switched or faded between walking and running, a strong constant pull downward, an optional
// height lock and riding on moving platforms ("PlayerPlatform" trigger volumes).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace nw {
class CharacterController;
}
class Player;

class RBCharacterController : public nw::Component {
  NW_COMPONENT(RBCharacterController)
 public:
  static void Describe(nw::TypeBuilder<RBCharacterController>& t);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  void Enable() { active = true; }
  void Disable() { active = false; }
  void WalkSpeed();
  void RunSpeed();
  void SetSpeed(float NewSpeed);
  // Fades the cap toward the walking speed when `toWalking` is set, else toward the running one.
  void FadeToSpeed(bool toWalking, float aTime);
  void Move(nw::Vec3 newInput) { moveInput = newInput; }
  // Standing up again: the height lock comes back only in a level that uses it, at the height
  // the player stands at now.
  void RestoreHeightLock();
  // After the player was placed somewhere: a locked height follows to the new spot.
  void RefreshLockedHeight();

  bool active = false;
  float acceleration = 5;
  float maxSpeed = 2.9f;
  float addMaxSpeedRun = 0.7f;
  float walkSpeed = 0;
  float runSpeed = 0;
  float actMaxSpeed = 0;
  float GroundDistance = 0.2f;
  // Every ray-cast layer but the player's own: the capsule must not count as its own floor.
  uint32_t Ground = nw::layers::kDefaultRaycastLayers & ~(1u << nw::layers::kPlayer);
  nw::Ref<nw::CharacterController> cc;
  nw::Vec3 moveInput{0.0f};
  bool isGrounded = true;
  nw::Vec3 groundCheckPosition{0.0f};
  nw::Ref<Player> player;
  float gravity = -200;
  bool onPlatform = false;
  nw::RoutineHandle speedFade;
  bool dampXMovement = false;
  bool staticY = false;
  float origY = 0;

 private:
  nw::Routine SpeedFadeRoutine(float target, float aTime);
  void UpdateGroundCheck();
  bool sceneStaticY_ = false;  // whether this level uses the height lock at all
  float sceneGravity_ = -200;
};
