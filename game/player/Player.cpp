/*
 * Keeps the player's health, stance and control state, and passes most of the work to components
 * on the player object and below it. Awake looks these up and leaves the capsule and the controls
 * off until Startup, or the wake-up it begins, turns them on. Hits lower HP and end either in
 * ShowHealth, which derives the overlays and the heartbeat from it, or in Die; death and the
 * ghost's catches then hand over to Stages. Teleports, view turns and health regain are routines
 * spread over frames. Many of the parts are optional, so their pointers are tested before use.
 */
#include "game/player/Player.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/xr/ScreenFade.h"
#include "game/flow/Settings.h"
#include "game/flow/Stages.h"
#include "game/player/ControllerMovement.h"
#include "game/player/InteractionParts.h"
#include "game/player/MainCamera.h"
#include "game/player/OverlayFade.h"
#include "game/player/RBCharacterController.h"
#include "game/player/TouchMovement.h"
#include "game/player/VRMovement.h"

NW_REGISTER_COMPONENT(Player)

namespace {
// Passes null through, so lookups can be chained: the shoulder is found through the body, and a
// missing body simply gives a missing shoulder.
nw::GameObject* Child(nw::GameObject* g, const char* name) {
  if (!g) return nullptr;
  nw::Transform* t = g->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

void Player::Describe(nw::TypeBuilder<Player>& t) {
  t.Summary(
      "The player, on the object tagged \"Playr\" (the Player prefab): health, hits, death and wake-up, and the "
      "input-mode set-ups; a scene with a player is a level.");
  t.Field("HP", &Player::HP)
      .Means("health points: 4 is full, 0 or below is death").Range(-100, 4)
      .Field("alive", &Player::alive)
      .Means("false once dead")
      .Field("DeathSound", &Player::DeathSound)
      .Means("played when the player dies")
      .Field("HitSound1", &Player::HitSound1)
      .Field("HitSound2", &Player::HitSound2)
      .Field("HitSound3", &Player::HitSound3)
      .Field("_Voice", &Player::voice)
      .Means("the source of the player's own voice (hits, death)")
      .Field("_Heartbeat", &Player::heartbeat)
      .Means("the source of the heartbeat at low health")
      .Field("isMoving", &Player::isMoving)
      .Field("_IsStanding", &Player::isStanding)
      .Field("_AutomaticHPRegain", &Player::automaticHPRegain)
      .Means("health comes back by itself after a while")
      .Field("_HeadBobSpeed", &Player::headBobSpeed)
      .Means("how fast the view bobs while walking").Range(0, 10)
      .Field("useVR", &Player::useVR)
      .Op("EnableControls", &Player::EnableControls)
      .Means("gives the controls back")
      .Op("DisableControls", &Player::DisableControls)
      .Means("takes the controls away (true also stops the walk at once)")
      .Op("StartMoving", &Player::StartMoving)
      .Op("StopMoving", &Player::StopMoving)
      .Op("CloseEyes", &Player::CloseEyes)
      .Op("CloseEyesFast", &Player::CloseEyesFast)
      .Op("OpenEyes", &Player::OpenEyes)
      .Op("OpenEyesFast", &Player::OpenEyesFast)
      .Op("SwitchStanding", &Player::SwitchStanding)
      .Op("Crouch", &Player::Crouch)
      .Op("Stand", &Player::Stand)
      .Op("EnablePostProcessing", &Player::EnablePostProcessing)
      .Op("DisablePostProcessing", &Player::DisablePostProcessing)
      .Op("StartCamFX", &Player::StartCamFX)
      .Op("StopCamFX", &Player::StopCamFX)
      .Op("ResetCamera", &Player::ResetCamera)
      .Op("SetCameraYRotation", &Player::SetCameraYRotation)
      .Op("HideHands", &Player::HideHands)
      .Op("ShowHands", &Player::ShowHands)
      .Op("GetHit", &Player::GetHit)
      .Means("costs that many health points")
      .Op("GetHitGhost", &Player::GetHitGhost)
      .Op("RegainHealth", &Player::RegainHealth)
      .Means("gives that many health points back")
      .Op("UpdateHealth", &Player::UpdateHealth)
      .Op("WakeEnd", &Player::WakeEnd)
      .Op("InitControlsDeveloper", &Player::InitControlsDeveloper)
      .Op("InitControlsTouchscreen", &Player::InitControlsTouchscreen)
      .Op("InitControlsVR", &Player::InitControlsVR)
      .Op("InitControlsVRTouch", &Player::InitControlsVRTouch)
      .Op("InitControlsVRGamepad", &Player::InitControlsVRGamepad)
      .Op("InitControlsOculusVR", &Player::InitControlsOculusVR);
}

void Player::OnDestroy() {
  // The pilot is cleared only while it is still this player's own, so one set since by somebody
  // else stays. Without this the input would go on pointing into a destroyed player.
  if (nw::Input* in = nw::Input::Of(engine()); in && in->pilot() == &pilot_) in->SetPilot(nullptr);
}

void Player::Awake() {
  nw::GameObject& self = gameObject();
  if (nw::Input* in = nw::Input::Of(engine())) in->SetPilot(&pilot_);
  // 1-2: the camera and the chain above it.
  cam = nw::Camera::main(engine());
  if (cam) {
    mc = cam->gameObject().GetComponent<MainCamera>();
    // The chain is read upwards from the camera: its parent is the eyes, then the head, then the
    // body. A gap leaves everything above it null, and the code that turns or lowers the head then
    // does nothing.
    eyesTransform = cam->gameObject().parent();
    headTransform = eyesTransform ? eyesTransform->parent() : nullptr;
    bodyTransform = headTransform ? headTransform->parent() : nullptr;
  }
  // Stand returns the head to this height, so it is read before any crouch can move the head.
  if (headTransform) initialYHeadPosition = headTransform->transform().localPosition().y;
  // 3: the capsule, the body controller and the partners below.
  cc = GetComponent<nw::CharacterController>();
  rbcc = GetComponent<RBCharacterController>();
  interactions = self.GetComponentInChildren<InteractionRig>(true);
  inventory = self.GetComponentInChildren<ItemTray>(true);
  // 4
  nw::GameObject* body = Child(&self, "Body");
  shoulder = Child(body, "Shoulder");
  interface = Child(&self, "Interface");
  if (cc) initialCCHeight = cc->height();
  // ShowHealth adds to this base instead of to the current volume, so repeated hits do not make
  // the heartbeat creep louder.
  if (heartbeat) heartbeatOGVolume = heartbeat->volume();
  // 5: the damage overlays cover the whole view.
  if (cam) {
    if (nw::GameObject* fx = Child(&cam->gameObject(), "FXCanvas")) {
      if (auto* rect = fx->GetComponent<nw::RectTransform>()) {
        // The orthographic size is half the height of the view, hence the doubling: size 5 with
        // aspect 1.6 gives an overlay 16 wide and 10 high.
        const float ortho = cam->orthographicSize;
        rect->sizeDelta = {2 * ortho * cam->aspect(), 2 * ortho};
      }
      auto overlay = [fx](const char* n) -> OverlayFade* {
        nw::GameObject* g = Child(fx, n);
        return g ? g->GetComponent<OverlayFade>() : nullptr;
      };
      dmgFX1 = overlay("Damage1");
      dmgFX2 = overlay("Damage2");
      dmgFX3 = overlay("Damage3");
    }
  }
  // 6
  for (auto* f : self.GetComponentsInChildren<nw::ScreenFade>(true)) screenFades.push_back(f);
  auto* view = self.GetComponentInChildren<ViewReticle>(true);
  reticle = view;
  // ViewReticle is a bare interface without a game object, so the cast to Component is what leads
  // to the object whose children hold the sprite. A null view casts to null and the sprite stays
  // unset.
  if (auto* c = dynamic_cast<nw::Component*>(view)) reticleSprite = c->gameObject().GetComponentInChildren<ReticlePace>(true);
  // 7
  if (nw::GameObject* s = scene().FindWithTag("Settings")) {
    settings = s->GetComponent<Settings>();
    // The settings overrule the value from the scene. This has to be known before the next step,
    // which picks animators by it.
    if (settings) useVR = settings->useVR;
  }
  // 8-9
  if (!useVR) {
    // In VR these three stay unset here, and the null tests elsewhere then skip the body and eye
    // animations and the touch controls.
    if (body) playrAnimator = body->GetComponent<nw::Animator>();
    if (eyesTransform) camAnimator = eyesTransform->GetComponent<nw::Animator>();
    ETCgo = Child(interface.get(), "TouchControls");
  }
  // The hand's animator is looked up in VR as well, so the hand goes on animating when the other
  // two are absent.
  if (nw::GameObject* arm = Child(shoulder.get(), "Arm")) HandAnimator = arm->GetComponent<nw::Animator>();
  // 10
  if (automaticHPRegain) StartRoutine(AutomaticRegainRoutine());
  // 11-12
  if (cc) cc->SetEnabled(false);
  // Runs after the lookups because it hides the interface, reticle and tray found above. It also
  // fades the animators to Idle, which the Level_1 pose below then replaces.
  DisableControls(true);
  if (engine().scenes().activeSceneName() == "Level_1") {
    if (playrAnimator) playrAnimator->Play("MapIdle");
    if (camAnimator) camAnimator->Play("MapIdle");
  }
}

void Player::Update() {
  if (!alive || !cc) return;
  const float speed = glm::length(cc->velocity());
  // With the walk stopped the animators' speeds are left alone, so a hit or death animation keeps
  // the speed PlayAnimation gave it.
  if (!isMoving) return;
  const float animSpeed = speed * headBobSpeed;
  // The pace of the walk sets the pace of the walking bob only: a wake-up still playing when the
  // controls come back plays to its end, rather than freezing the view low and askew until the
  // first step.
  for (nw::Animator* a : {playrAnimator.get(), camAnimator.get(), HandAnimator.get()}) {
    if (!a) continue;
    // The next state counts too, so the walking pace applies from the start of the crossfade into
    // Motion. At a speed of 3 with headBobSpeed 0.5 the bob plays at 1.5, and for a player
    // standing still it stops at 0.
    const bool walking = a->IsName("Motion") || a->nextStateName() == "Motion";
    a->SetSpeed(walking ? animSpeed : 1.0f);
  }
}

void Player::LateUpdate() {
  const Settings* settings = Settings::settingsInstance.get();
  // A viewBob of 1 or more means the full bob, so the animated pose is left as it is.
  if (!settings || settings->viewBob >= 1 || !camAnimator || !eyesTransform) return;
  const auto isBob = [](std::string_view state) { return state == "Idle" || state == "Motion"; };
  // Only Idle and Motion are damped. Wake-up, hit and death animations move the view on purpose
  // and play in full, from the moment a transition towards them begins.
  if (!isBob(camAnimator->currentStateName())) return;
  if (camAnimator->isInTransition() && !isBob(camAnimator->nextStateName())) return;
  // The eyes rest at their parent's origin, so the bob is their offset from it.
  nw::Transform& eyes = eyesTransform->transform();
  // At 0.5 the eyes keep half their offset and half their rotation, and at 0 they rest still. The
  // scaling works on the current pose, so it relies on the animator writing a new one each frame;
  // the same pose scaled twice would shrink twice.
  const float strength = std::clamp(settings->viewBob, 0.0f, 1.0f);
  eyes.SetLocalPositionAndRotation(eyes.localPosition() * strength,
                                   glm::slerp(nw::Quat{1, 0, 0, 0}, eyes.localRotation(), strength));
}

// ---- Controls ----------------------------------------------------------------------------------

void Player::EnableControls() {
  // Sets isMoving directly and does not call StartMoving, so no crossfade to Motion cuts off an
  // animation that is still playing.
  if (vrMenu) vrMenu->SetActive(true);
  if (interface && !interface->activeSelf()) interface->SetActive(true);
  if (inventory) inventory->Enable();
  if (reticle) reticle->ShowReticle();
  if (rbcc) rbcc->active = true;
  isMoving = true;
}

void Player::DisableControls(bool disableInterface) {
  // With false the interface, reticle, tray and menu stay as they are and only the walking stops;
  // a teleport and an ordinary death use it that way.
  if (disableInterface) {
    if (interface) interface->SetActive(false);
    if (reticle) reticle->HideReticle();
    if (inventory) inventory->Disable();
    if (vrMenu) vrMenu->SetActive(false);
  }
  if (rbcc) rbcc->active = false;
  StopMoving();
  if (rbcc) rbcc->WalkSpeed();
}

void Player::PlayAnimation(const std::string& animName, bool fade) {
  for (nw::Animator* a : {playrAnimator.get(), camAnimator.get()}) {
    if (!a) continue;
    // Update may have left the animator at the walking pace, which is 0 for a player standing
    // still, and the new animation would then never advance.
    a->SetSpeed(1);
    if (fade)
      a->CrossFade(animName, 0.3f);
    else
      a->Play(animName);
  }
}

void Player::StartMoving() {
  isMoving = true;
  if (playrAnimator) {
    playrAnimator->CrossFade("Motion", 0.2f);
    if (camAnimator) camAnimator->CrossFade("Motion", 0.2f);
  }
  if (HandAnimator) HandAnimator->CrossFade("Motion", 0.2f);
}

void Player::StopMoving() {
  isMoving = false;
  if (playrAnimator) {
    playrAnimator->CrossFade("Idle", 0.3f);
    if (camAnimator) camAnimator->CrossFade("Idle", 0.3f);
  }
  if (HandAnimator) HandAnimator->CrossFade("Idle", 0.3f);
}

// ---- Eyes --------------------------------------------------------------------------------------

void Player::FadeEyes(float time, bool toBlack) {
  for (auto& ref : screenFades) {
    nw::ScreenFade* f = ref.get();
    if (!f) continue;
    f->SetFadeTime(time);
    if (toBlack)
      f->FadeToBlack();
    else
      f->FadeFromBlack();
  }
  // The reticle changes as the fade begins, not when it ends.
  if (!reticle) return;
  if (toBlack)
    reticle->HideReticle();
  else
    reticle->ShowReticle();
}

// These four only start the fade and return at once. A caller that needs the view to be black has
// to wait for the fade time itself, as TeleportRoutine does with its 0.1 seconds.
void Player::CloseEyes() { FadeEyes(1.0f, true); }
void Player::CloseEyesFast() { FadeEyes(0.1f, true); }
void Player::OpenEyes() { FadeEyes(1.0f, false); }
void Player::OpenEyesFast() { FadeEyes(0.1f, false); }

// ---- Body --------------------------------------------------------------------------------------

void Player::SwitchStanding() {
  if (isStanding)
    Crouch(0.4f);
  else
    Stand();
}

void Player::Crouch(float crouchHeight) {
  // A crouch while already down is ignored, even with a different height; Stand has to come in
  // between.
  if (!isStanding) return;
  if (rbcc) rbcc->staticY = false;
  if (headTransform && bodyTransform) {
    // crouchHeight is measured in the space of the body's parent, while the head is placed
    // relative to the body, so the body's own offset is taken off. With crouchHeight 0.4 and the
    // body at -0.5 the head goes to 0.9.
    const float bodyY = bodyTransform->transform().localPosition().y;
    headTransform->transform().SetLocalPosition({0, crouchHeight - bodyY, 0});
  }
  if (cc) cc->SetHeight(crouchHeight);
  isStanding = false;
}

void Player::Stand() {
  // Calling this while upright changes nothing, so TeleportRoutine can ask for a standing player
  // without checking first.
  if (isStanding) return;
  // The height lock comes back only where the level uses it; the body controller remembers.
  if (rbcc) rbcc->RestoreHeightLock();
  if (headTransform) headTransform->transform().SetLocalPosition({0, initialYHeadPosition, 0});
  if (cc) cc->SetHeight(initialCCHeight);
  isStanding = true;
}

void Player::EnablePostProcessing() {
  if (mc) mc->EnablePostProcessing();
}
void Player::DisablePostProcessing() {
  if (mc) mc->DisablePostProcessing();
}
void Player::StartCamFX() {
  // The grain is left out in VR, whereas the post-processing switches above work in every mode.
  if (!useVR && mc) mc->StartCamFX();
}
void Player::StopCamFX() {
  if (!useVR && mc) mc->StopCamFX();
}

void Player::SetNewPosition(nw::Vec3 p, bool /*modifyYPosition*/) {
  // Always onto the floor below, whatever the caller asked: a player left floating falls anyway.
  if (auto* physics = nw::PhysicsWorld::Of(engine())) {
    nw::RaycastHit hit;
    // The ray starts at p itself and reaches 100 units down. If it meets nothing, p is used
    // exactly as given.
    if (physics->Raycast(p, {0, -1, 0}, hit, 100.0f, nw::layers::kDefaultRaycastLayers)) {
      nw::Log::Info(hit.gameObject->name());
      const float h = cc ? cc->height() : 0, skin = cc ? cc->skinWidth() : 0;
      // Puts the capsule's centre half its height above the floor, plus the skin: a floor at 2,
      // height 1.8 and skin 0.08 give 2.98. The height is read now, so any change of stance has to
      // be made before this call.
      p.y = hit.point.y + h * 0.5f + skin;
    }
  }
  transform().SetPosition(p);
  if (interactions) interactions->Reset();
  if (rbcc) rbcc->RefreshLockedHeight();  // a locked height follows the new floor
}

void Player::ResetCamera(bool full) {
  if (headTransform) {
    nw::Transform& head = headTransform->transform();
    const nw::Vec3 e = head.localEulerAngles();
    // Without full only the yaw goes to zero, and the head keeps its pitch and roll. The camera's
    // own angles are separate and stay as they are in both cases.
    head.SetLocalEulerAngles(full ? nw::Vec3(0.0f) : nw::Vec3(e.x, 0, e.z));
  }
  if (interactions) interactions->Reset();
}

void Player::SetCameraYRotation(float yaw) {
  if (headTransform) {
    nw::Transform& head = headTransform->transform();
    const nw::Vec3 e = head.localEulerAngles();
    head.SetLocalEulerAngles({e.x, yaw, e.z});
  }
  if (interactions) interactions->Reset();
}

void Player::HideHands() {
  if (!shoulder) return;
  // The items are searched for on every call, so one put into the hand since the last call is
  // included.
  for (HandItem* h : shoulder->GetComponentsInChildren<HandItem>(true)) h->Hide();
}

void Player::ShowHands() {
  if (!shoulder) return;
  for (HandItem* h : shoulder->GetComponentsInChildren<HandItem>(true)) h->Show();
}

void Player::Teleport(nw::Transform* target, bool, bool crouch, float crouchHeight, bool lockMovement) {
  if (!target) return;
  // A new teleport replaces one still under way, so two routines never move the player in turn.
  StopRoutine(teleport_);
  // Position and yaw are read from the target now and passed by value, so the target may move or
  // vanish while the routine waits.
  teleport_ = StartRoutine(
      TeleportRoutine(target->position(), target->eulerAngles().y, crouch, crouchHeight, lockMovement));
}

nw::Routine Player::TeleportRoutine(nw::Vec3 position, float yaw, bool crouch, float crouchHeight,
                                    bool lockMovement) {
  // The move happens behind closed eyes: controls off, a 0.1 second fade to black, then stance,
  // place and direction, and a pause of a fixed step and 0.3 seconds before the eyes open again.
  DisableControls(false);
  CloseEyesFast();
  co_await nw::Wait(0.1);
  // The stance is settled before the move because SetNewPosition reads the capsule's height to
  // place the player on the floor.
  if (crouch)
    Crouch(crouchHeight);
  else
    Stand();
  SetNewPosition(position, true);
  SetCameraYRotation(yaw);
  co_await nw::WaitFixed();
  co_await nw::Wait(0.3);
  // A locked arrival leaves the controls off and the hands hidden, so whoever asked for it has to
  // call EnableControls and ShowHands later.
  if (lockMovement) {
    HideHands();
  } else {
    EnableControls();
    ShowHands();
  }
  OpenEyesFast();
  co_await nw::Wait(0.1);
  co_await nw::NextFrame();
}

// ---- Health ------------------------------------------------------------------------------------

void Player::PlayHitCry() {
  if (!voice) return;
  const std::shared_ptr<const nw::AudioClip> cries[] = {HitSound1, HitSound2, HitSound3};
  voice->PlayOneShot(cries[engine().random().Range(0, 2)]);
}

void Player::ShowHealth(bool fade) {
  // Everything follows from the health level: overlays 1..(4 - HP) show, and the heartbeat beats
  // louder the lower the health. Deriving it keeps a hit that skips a level, a regain and a
  // resumed save in step.
  const nw::Ref<OverlayFade> overlays[] = {dmgFX1, dmgFX2, dmgFX3};
  for (int i = 0; i < 3; ++i) {
    // At HP 4 no overlay shows; at HP 2 the limit is 4 - 2 = 2, so the first two show and the
    // third does not.
    const bool show = i + 1 <= 4 - HP;
    if (!overlays[i]) continue;
    if (!fade)
      overlays[i]->SetAlpha(show ? 1.0f : 0.0f);
    else if (show)
      overlays[i]->FadeIn();
    else
      overlays[i]->FadeOut();
  }
  if (!heartbeat) return;
  if (HP >= 1 && HP <= 3) {
    // HP 3 beats at the base volume, HP 2 at 0.2 above it and HP 1 at 0.4 above it. Full health
    // and death both stop the beat.
    heartbeat->SetVolume(heartbeatOGVolume + 0.2f * static_cast<float>(3 - HP));
    // ShowHealth runs at every change of health, and without this test each change would start the
    // sound over.
    if (!heartbeat->isPlaying()) heartbeat->Play();
  } else {
    heartbeat->Stop();
  }
}

void Player::Die(bool disableInterface, bool closeEyes) {
  // Cleared first: hits, regain and Update all check it, so nothing costs or restores health once
  // dying has begun.
  alive = false;
  DisableControls(disableInterface);
  if (voice) voice->PlayOneShot(DeathSound);
  if (heartbeat) heartbeat->Stop();
  for (const auto& o : {dmgFX1, dmgFX2, dmgFX3})
    if (o) o->SetAlpha(1.0f);
  // Has to follow DisableControls, whose StopMoving fades the same animators to Idle and would
  // otherwise take the place of this animation.
  PlayAnimation("CamDeath", true);
  if (closeEyes) CloseEyes();
  StartStagesRoutine(&Stages::StartDeath);
}

// The argument picks which Stages method is started. If the tagged object or its Stages component
// is missing, only a warning is logged and the player stays as the caller left them, with the
// controls off.
void Player::StartStagesRoutine(void (Stages::*start)()) {
  nw::GameObject* m = scene().FindWithTag("Management");
  Stages* stages = m ? m->GetComponent<Stages>() : nullptr;
  if (!stages) {
    nw::Log::Warning("Cant Find Management!");
    return;
  }
  (stages->*start)();
}

void Player::GetHit(int strength) {
  if (!alive) return;
  if (settings) {
    // A hit of 3 costs 4 on Hard and 2 on Easy. A hit of 1 costs 2 on Hard but still 1 on Easy, so
    // the easier setting never makes a hit free. Without settings the strength counts as given.
    if (settings->difficulty == Difficulty::Hard) strength += 1;
    else if (settings->difficulty == Difficulty::Easy && strength > 1) strength -= 1;
  }
  HP -= strength;
  if (HP <= 0) {
    // Here the interface stays and the eyes close; a death in GetHitGhost does the opposite.
    Die(false, true);
    return;
  }
  PlayHitCry();
  ShowHealth(true);
}

void Player::GetHitVesper(nw::Vec3 ghostPosition) {
  // A player already dying cannot be caught as well.
  if (!alive) return;
  PlayHitCry();
  DisableControls(true);
  // Only touch play turns the head towards the ghost and plays the hit animation. The view aims at
  // a point 1.6 above the ghost's position.
  if (headTransform && inputMode() == InputMode::Touch) {
    const nw::Vec3 from = headTransform->transform().position();
    const nw::Quat look = nw::math::LookRotation(ghostPosition + nw::Vec3(0, 1.6f, 0) - from);
    CamLerpTo(nw::math::ToEuler(look), 0.05f);
    PlayAnimation("CamHit", true);
  }
  // Health is set and not reduced, so this catch cannot kill: a player at 4 loses one point, and
  // one at 1 gains two.
  HP = 3;
  ShowHealth(true);
  StartStagesRoutine(&Stages::StartRespawn);
}

void Player::GetHitGhost(int strength) {
  nw::Log::Info("GetHitGhost");
  if (!alive) return;
  // Unlike GetHit, this takes the strength as given, whatever the difficulty.
  HP -= strength;
  if (HP <= 0) {
    Die(true, false);
    return;
  }
  PlayHitCry();
  // Comes before the hit animation because it fades the animators to Idle, and the later call is
  // the one that counts.
  DisableControls(true);
  PlayAnimation("CamHit", true);
  ShowHealth(true);
  StartStagesRoutine(&Stages::StartRespawn);
}

void Player::CamLerpTo(nw::Vec3 target, float time) {
  // Two turns running together would both write the head's angles each frame, so the older one
  // ends here.
  StopRoutine(camLerp_);
  camLerp_ = StartRoutine(CamLerpRoutine(target, time));
}

nw::Routine Player::CamLerpRoutine(nw::Vec3 target, float time) {
  if (!headTransform) co_return;
  const nw::Vec3 start = headTransform->transform().localEulerAngles();
  float t = 0;
  while (true) {
    // The head is looked up again after each frame's wait, as it may have been destroyed
    // meanwhile.
    nw::GameObject* head = headTransform.get();
    if (!head) co_return;
    // A long frame can carry t past 1, so the exact target is set here and the turn does not
    // overshoot.
    if (t >= 1) {
      head->transform().SetLocalEulerAngles(target);
      co_return;
    }
    head->transform().SetLocalEulerAngles({nw::math::LerpAngle(start.x, target.x, t),
                                           nw::math::LerpAngle(start.y, target.y, t),
                                           nw::math::LerpAngle(start.z, target.z, t)});
    co_await nw::NextFrame();
    // The lower limit keeps a time of zero from dividing by zero; the turn then finishes on the
    // next frame. With 0.05 seconds and frames of 0.0125, t grows by 0.25 and the turn takes four
    // steps.
    t += static_cast<float>(engine().time().deltaTime) / std::max(time, 1e-6f);
  }
}

void Player::RegainHealth(int add) {
  // Zero and negative amounts are ignored, so this cannot take health away, and it does not bring
  // back a dead player.
  if (add <= 0 || !alive) return;
  HP = std::min(HP + add, 4);
  UpdateHealth();
}

void Player::UpdateHealth() { ShowHealth(true); }

void Player::RestoreHealth(int hp) {
  // The lower limit of 1 keeps a restored player out of the death range, so a stored 0 comes back
  // as 1. The overlays are then set at once, without a fade.
  HP = std::clamp(hp, 1, 4);
  ShowHealth(false);
}

nw::Routine Player::AutomaticRegainRoutine() {
  while (true) {
    if (HP <= 3 && alive) {
      // One point comes back for every ten seconds, so going from 1 to 4 takes about thirty. A hit
      // during the wait does not start it again.
      co_await nw::Wait(10.0);
      // Health may have changed during the wait: regain only what is still missing.
      if (alive && HP <= 3) RegainHealth(1);
      co_await nw::NextFrame();
    } else {
      // Both branches give up at least a frame; without this wait the loop would spin for ever at
      // full health and hang the game.
      co_await nw::NextFrame();
    }
  }
}

// ---- Wake-up -----------------------------------------------------------------------------------

void Player::Startup(bool init) {
  // On Level_1 the capsule and the controls come on only at the end of the wake-up routine; on
  // other levels they come on right away.
  if (engine().scenes().activeSceneName() == "Level_1") {
    StartRoutine(WakeUpRoutine(init));
    return;
  }
  if (cc) cc->SetEnabled(true);
  EnableControls();
}

nw::Routine Player::WakeUpRoutine(bool init) {
  const char* state = init ? "MapWakeUp" : "WakeUp";
  if (init) {
    PlayAnimation(state, true);
  } else {
    // These are started directly and not through ShowHealth, so they appear even at full health
    // and last until the next ShowHealth sets them by HP.
    if (!useVR && dmgFX1) dmgFX1->FadeIn();
    if (heartbeat && !heartbeat->isPlaying()) heartbeat->Play();
    PlayAnimation(state, false);
  }
  OpenEyes();
  if (camAnimator) {
    // The eyes open with the animation; a controller without the state must not keep the player
    // asleep for ever, so the wait gives up after a few seconds.
    const double giveUp = engine().time().time + 5.0;
    // The condition tests camAnimator on every check because SetHeadsetMode can destroy it during
    // the wait, and the wait then ends.
    auto eyesOpen = nw::Until([this, state, giveUp] {
      return !camAnimator || camAnimator->IsName(state) || engine().time().time >= giveUp;
    });
    co_await eyesOpen;
    // The state is tested again because the wait may have ended by giving up. For an animation of
    // 4 seconds, the controls come back after 2.2 seconds with init and after the full 4 without
    // it.
    if (camAnimator && camAnimator->IsName(state))
      co_await nw::Wait((init ? 0.55 : 1.0) * camAnimator->currentStateLength());
  }
  if (cc) cc->SetEnabled(true);
  EnableControls();
  co_await nw::NextFrame();
}

void Player::WakeEnd() {
  // The touch controls come back only for touch play; developer play walks by its keys.
  if (ETCgo && inputMode() == InputMode::Touch) ETCgo->SetActive(true);
}

// ---- Input modes -------------------------------------------------------------------------------

InputMode Player::inputMode() const { return interactions ? interactions->inputMode() : InputMode::Developer; }

// Each set-up switches on what its own mode needs and leaves the other modes' movement components
// as they are, so calling a second one adds to the first.
void Player::InitControlsDeveloper() {
  if (interactions) {
    interactions->SetInputMode(InputMode::Developer);
    interactions->SetActionKey(static_cast<int>(nw::KeyCode::E));
  }
  if (auto* keys = GetComponent<ControllerMovement>()) keys->SetEnabled(true);
}

void Player::InitControlsTouchscreen() {
  if (interactions) interactions->SetInputMode(InputMode::Touch);
  if (auto* touch = GetComponent<TouchMovement>()) touch->SetEnabled(true);
  // Looked up afresh because Awake fills ETCgo only outside VR.
  if (nw::GameObject* tc = Child(interface.get(), "TouchControls")) tc->SetActive(true);
}

void Player::SetHeadsetMode(InputMode mode) {
  if (interactions) {
    interactions->SetInputMode(mode);
    interactions->ExtendReach(0.45f);
  }
  // The eyes animator would fight the headset's own pose.
  if (!camAnimator && eyesTransform) camAnimator = eyesTransform->GetComponent<nw::Animator>();
  if (camAnimator) scene().Destroy(camAnimator.get());
  // With the reference cleared, PlayAnimation, the walking fades and LateUpdate pass over the
  // eyes, and a wake-up no longer waits for their animation.
  camAnimator.reset();
  if (nw::GameObject* menu = Child(interface.get(), "VRMenu")) {
    menu->SetActive(true);
    // Kept so that EnableControls and DisableControls can show and hide the menu together with the
    // controls.
    vrMenu = menu;
  }
}

void Player::EnableGazeWalking() {
  // Shared by the gaze and touch-button modes, which walk the same way; the viewer's button is not
  // used for walking in either.
  if (auto* vr = GetComponent<VRMovement>()) {
    vr->SetEnabled(true);
    vr->UseTouchButton = false;
  }
}

void Player::InitControlsVR() {
  SetHeadsetMode(InputMode::HeadsetGaze);
  EnableGazeWalking();
  if (reticleSprite) reticleSprite->SlowDown(3.5f);
}

void Player::InitControlsVRTouch() {
  SetHeadsetMode(InputMode::HeadsetTouch);
  EnableGazeWalking();
}

void Player::InitControlsVRGamepad() {
  SetHeadsetMode(InputMode::HeadsetGamepad);
  auto* pad = GetComponent<ControllerMovement>();
  if (pad) pad->SetEnabled(true);
  if (rbcc) rbcc->dampXMovement = true;
  // Without settings the pad stays switched on with the axes and buttons it already has.
  if (!pad || !settings) return;
  const Settings& s = *settings;
  // The name of the y axis decides: if one is set, the pad walks by axes, otherwise by four
  // direction buttons. Only the chosen group is copied, while the two fire buttons below are
  // copied in both cases.
  pad->useAxis = !s.yAxis.empty();
  if (pad->useAxis) {
    pad->xAxis = s.xAxis;
    pad->xAxisInv = s.xAxisInv;
    pad->yAxis = s.yAxis;
    pad->yAxisInv = s.yAxisInv;
  } else {
    pad->btnUp = s.btnUp;
    pad->btnLeft = s.btnLeft;
    pad->btnDown = s.btnDown;
    pad->btnRight = s.btnRight;
  }
  pad->btnFire1 = s.btnFire1;
  pad->btnFire2 = s.btnFire2;
}

void Player::InitControlsOculusVR() {
  // Unlike the other set-ups, this one switches on no movement component.
  SetHeadsetMode(InputMode::StandaloneHeadset);
  if (rbcc) rbcc->dampXMovement = true;
}
