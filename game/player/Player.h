#pragma once
// The player: the hub through which the rest of the game acts on the body in the first person.
// It wires the body parts together, sets up the controls of the chosen input mode, keeps the
// health with its hit, death and heartbeat feedback, runs the wake-up, respawn and teleport
// sequences, crouches and stands, opens and closes the eyes and turns the head.
//
// The hierarchy it expects, by name: the player object (this component, the body controller, the
// capsule and the input drivers) > "Body" (body animator) > "Head" > eyes (camera animator) > the
// main camera > "FXCanvas" > "Damage1".."Damage3"; "Body" > "Shoulder" > "Arm" (hand animator);
// "Interface" > "TouchControls", "VRMenu".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/flow/LevelPlayer.h"
#include "game/player/InputMode.h"
#include "game/player/PlayerPilot.h"

namespace nw {
class Animator;
class AudioSource;
class Camera;
class CharacterController;
class ScreenFade;
struct AudioClip;
}  // namespace nw
class Settings;
class RBCharacterController;
class InteractionRig;
class ItemTray;
class ReticlePace;
class ViewReticle;
class MainCamera;
class OverlayFade;
class Stages;

class Player : public nw::Component, public LevelPlayer {
  NW_COMPONENT(Player)
 public:
  static void Describe(nw::TypeBuilder<Player>& t);

  void Awake() override;
  void Update() override;
  // After the animators: the walking bob and the breathing are scaled by the player's view-bob
  // setting (0 holds the view still); wake-ups, hits and the fall play whole.
  void LateUpdate() override;
  void OnDestroy() override;

  void Startup(bool init) override;
  void EnableControls() override;
  void DisableControls(bool disableInterface) override;
  void PlayAnimation(const std::string& animName, bool fade);
  void StartMoving();
  void StopMoving();
  void CloseEyes() override;
  void CloseEyesFast() override;
  void OpenEyes() override;
  void OpenEyesFast();
  void SwitchStanding();
  void Crouch(float crouchHeight);
  void Stand();
  void EnablePostProcessing();
  void DisablePostProcessing();
  void StartCamFX();
  void StopCamFX();
  void SetNewPosition(nw::Vec3 nextPosition, bool modifyYPosition) override;
  // The input mode the level was set up in (see Interactions::InputMode).
  InputMode inputMode() const;
  void ResetCamera(bool full) override;
  void SetCameraYRotation(float targetYEuler) override;
  void HideHands();
  void ShowHands() override;
  void Teleport(nw::Transform* target, bool modY, bool crouch, float crouchHeight, bool lockMovement);
  void GetHit(int strength);
  void GetHitVesper(nw::Vec3 gposition);
  void GetHitGhost(int strength);
  void CamLerpTo(nw::Vec3 targetEuler, float time);
  void RegainHealth(int addHP);
  void UpdateHealth();
  // A resumed save's health, kept within 1..4, with its overlays and heartbeat.
  void RestoreHealth(int hp) override;
  void WakeEnd();
  void InitControlsDeveloper() override;
  void InitControlsTouchscreen() override;
  void InitControlsVR() override;
  void InitControlsVRTouch() override;
  void InitControlsVRGamepad() override;
  void InitControlsOculusVR();

  int HP = 4;
  int health() const override { return HP; }
  nw::Ref<RBCharacterController> rbcc;
  nw::Ref<nw::CharacterController> cc;
  bool alive = true;
  nw::Ref<nw::GameObject> interface;
  std::shared_ptr<const nw::AudioClip> DeathSound, HitSound1, HitSound2, HitSound3;
  nw::Ref<nw::AudioSource> voice;
  nw::Ref<nw::AudioSource> heartbeat;
  float heartbeatOGVolume = 0;
  nw::Ref<nw::Animator> playrAnimator;
  nw::Ref<nw::Animator> camAnimator;
  nw::Ref<nw::Animator> HandAnimator;
  bool isMoving = false;
  nw::Ref<nw::Camera> cam;
  nw::Ref<nw::GameObject> ETCgo;
  nw::Ref<InteractionRig> interactions;
  nw::Ref<Settings> settings;
  bool isStanding = true;
  nw::Ref<nw::GameObject> eyesTransform, headTransform, bodyTransform;
  float initialYHeadPosition = 0;
  float initialCCHeight = 0;
  nw::Ref<OverlayFade> dmgFX1, dmgFX2, dmgFX3;
  std::vector<nw::Ref<nw::ScreenFade>> screenFades;
  nw::Ref<ViewReticle> reticle;
  nw::Ref<ReticlePace> reticleSprite;
  bool automaticHPRegain = false;
  float headBobSpeed = 0.5f;
  nw::Ref<nw::GameObject> shoulder;
  nw::Ref<MainCamera> mc;
  bool useVR = false;
  nw::Ref<ItemTray> inventory;
  nw::Ref<nw::GameObject> vrMenu;

 private:
  nw::Routine WakeUpRoutine(bool init);
  nw::Routine TeleportRoutine(nw::Vec3 position, float yaw, bool crouch, float crouchHeight, bool lockMovement);
  nw::Routine CamLerpRoutine(nw::Vec3 target, float time);
  nw::Routine AutomaticRegainRoutine();
  void PlayHitCry();
  void ShowHealth(bool fade);
  void Die(bool disableInterface, bool closeEyes);
  void StartStagesRoutine(void (Stages::*start)());
  void FadeEyes(float time, bool toBlack);
  void SetHeadsetMode(InputMode mode);
  void EnableGazeWalking();
  PlayerPilot pilot_{*this};  // steers for the input script's look, aim and walkto
  nw::RoutineHandle teleport_;
  nw::RoutineHandle camLerp_;
};
