#include "game/player/Player.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/xr/ScreenFade.h"
#include "game/flow/Settings.h"
#include "game/flow/Stages.h"
#include "game/interaction/Interactions.h"
#include "game/interaction/InventoryMenu.h"
#include "game/interaction/Reticle.h"
#include "game/interaction/ReticleSprite.h"
#include "game/interaction/objItemHands.h"
#include "game/player/ControllerMovement.h"
#include "game/player/MainCamera.h"
#include "game/player/OverlayFade.h"
#include "game/player/RBCharacterController.h"
#include "game/player/TouchMovement.h"
#include "game/player/VRMovement.h"

NW_REGISTER_COMPONENT(Player)

namespace {
nw::GameObject* Child(nw::GameObject* g, const char* name) {
  if (!g) return nullptr;
  nw::Transform* t = g->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

void Player::Describe(nw::TypeBuilder<Player>& t) {
  t.Field("HP", &Player::HP)
      .Field("alive", &Player::alive)
      .Field("DeathSound", &Player::DeathSound)
      .Field("HitSound1", &Player::HitSound1)
      .Field("HitSound2", &Player::HitSound2)
      .Field("HitSound3", &Player::HitSound3)
      .Field("_Voice", &Player::_Voice)
      .Field("_Heartbeat", &Player::_Heartbeat)
      .Field("isMoving", &Player::isMoving)
      .Field("_IsStanding", &Player::_IsStanding)
      .Field("_AutomaticHPRegain", &Player::_AutomaticHPRegain)
      .Field("_HeadBobSpeed", &Player::_HeadBobSpeed)
      .Field("useVR", &Player::useVR)
      .Op("EnableControls", &Player::EnableControls)
      .Op("DisableControls", &Player::DisableControls)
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
      .Op("GetHitGhost", &Player::GetHitGhost)
      .Op("RegainHealth", &Player::RegainHealth)
      .Op("UpdateHealth", &Player::UpdateHealth)
      .Op("WakeEnd", &Player::WakeEnd)
      .Op("InitControlsDeveloper", &Player::InitControlsDeveloper)
      .Op("InitControlsTouchscreen", &Player::InitControlsTouchscreen)
      .Op("InitControlsVR", &Player::InitControlsVR)
      .Op("InitControlsVRTouch", &Player::InitControlsVRTouch)
      .Op("InitControlsVRGamepad", &Player::InitControlsVRGamepad)
      .Op("InitControlsOculusVR", &Player::InitControlsOculusVR);
}

void Player::Awake() {
  nw::GameObject& self = gameObject();
  // 1-2: the camera and the chain above it.
  cam = nw::Camera::main(engine());
  if (cam) {
    _mc = cam->gameObject().GetComponent<MainCamera>();
    _EyesTransform = cam->gameObject().parent();
    _HeadTransform = _EyesTransform ? _EyesTransform->parent() : nullptr;
    _BodyTransform = _HeadTransform ? _HeadTransform->parent() : nullptr;
  }
  if (_HeadTransform) _InitialYHeadPosition = _HeadTransform->transform().localPosition().y;
  // 3: the capsule, the body controller and the partners below.
  _CC = GetComponent<nw::CharacterController>();
  _RBCC = GetComponent<RBCharacterController>();
  _Interactions = self.GetComponentInChildren<Interactions>(true);
  _Inventory = self.GetComponentInChildren<InventoryMenu>(true);
  // 4
  nw::GameObject* body = Child(&self, "Body");
  _Shoulder = Child(body, "Shoulder");
  _Interface = Child(&self, "Interface");
  if (_CC) _InitialCCHeight = _CC->height();
  if (_Heartbeat) _HeartbeatOGVolume = _Heartbeat->volume();
  // 5: the damage overlays cover the whole view.
  if (cam) {
    if (nw::GameObject* fx = Child(&cam->gameObject(), "FXCanvas")) {
      if (auto* rect = fx->GetComponent<nw::RectTransform>()) {
        const float ortho = cam->orthographicSize;
        rect->sizeDelta = {2 * ortho * cam->aspect(), 2 * ortho};
      }
      auto overlay = [fx](const char* n) -> OverlayFade* {
        nw::GameObject* g = Child(fx, n);
        return g ? g->GetComponent<OverlayFade>() : nullptr;
      };
      _DmgFX1 = overlay("Damage1");
      _DmgFX2 = overlay("Damage2");
      _DmgFX3 = overlay("Damage3");
    }
  }
  // 6
  for (auto* f : self.GetComponentsInChildren<nw::ScreenFade>(true)) _ScreenFades.push_back(f);
  _Reticle = self.GetComponentInChildren<Reticle>(true);
  if (_Reticle) _ReticleSprite = _Reticle->gameObject().GetComponentInChildren<ReticleSprite>(true);
  // 7
  if (nw::GameObject* s = scene().FindWithTag("Settings")) {
    _Settings = s->GetComponent<Settings>();
    if (_Settings) useVR = _Settings->useVR;
  }
  // 8-9
  if (!useVR) {
    if (body) playrAnimator = body->GetComponent<nw::Animator>();
    if (_EyesTransform) camAnimator = _EyesTransform->GetComponent<nw::Animator>();
    ETCgo = Child(_Interface.get(), "TouchControls");
  }
  if (nw::GameObject* arm = Child(_Shoulder.get(), "Arm")) HandAnimator = arm->GetComponent<nw::Animator>();
  // 10
  if (_AutomaticHPRegain) StartRoutine(AutomaticRegainRoutine());
  // 11-12
  if (_CC) _CC->SetEnabled(false);
  DisableControls(true);
  if (engine().scenes().activeSceneName() == "Level_1") {
    if (playrAnimator) playrAnimator->Play("MapIdle");
    if (camAnimator) camAnimator->Play("MapIdle");
  }
}

void Player::Update() {
  if (!alive || !_CC) return;
  const float speed = glm::length(_CC->velocity());
  if (!isMoving) return;
  const float animSpeed = speed * _HeadBobSpeed;
  if (playrAnimator) playrAnimator->SetSpeed(animSpeed);
  if (camAnimator) camAnimator->SetSpeed(animSpeed);
  if (HandAnimator) HandAnimator->SetSpeed(animSpeed);
}

// ---- Controls ----------------------------------------------------------------------------------

void Player::EnableControls() {
  if (_VRMenu) _VRMenu->SetActive(true);
  if (_Interface && !_Interface->activeSelf()) _Interface->SetActive(true);
  if (_Inventory) _Inventory->Enable();
  if (_Reticle) _Reticle->_active = true;
  if (_RBCC) _RBCC->active = true;
  isMoving = true;
}

void Player::DisableControls(bool _disableInterface) {
  if (_disableInterface) {
    if (_Interface) _Interface->SetActive(false);
    if (_Reticle) _Reticle->HideReticle();
    if (_Inventory) _Inventory->Disable();
    if (_VRMenu) _VRMenu->SetActive(false);
  }
  if (_RBCC) _RBCC->active = false;
  StopMoving();
  if (_RBCC) _RBCC->WalkSpeed();
}

void Player::PlayAnimation(const std::string& _animName, bool fade) {
  for (nw::Animator* a : {playrAnimator.get(), camAnimator.get()}) {
    if (!a) continue;
    a->SetSpeed(1);
    if (fade)
      a->CrossFade(_animName, 0.3f);
    else
      a->Play(_animName);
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
  for (auto& ref : _ScreenFades) {
    nw::ScreenFade* f = ref.get();
    if (!f) continue;
    f->SetFadeTime(time);
    if (toBlack)
      f->FadeToBlack();
    else
      f->FadeFromBlack();
  }
  if (!_Reticle) return;
  if (toBlack)
    _Reticle->HideReticle();
  else
    _Reticle->_active = true;
}

void Player::CloseEyes() { FadeEyes(1.0f, true); }
void Player::CloseEyesFast() { FadeEyes(0.1f, true); }
void Player::OpenEyes() { FadeEyes(1.0f, false); }
void Player::OpenEyesFast() { FadeEyes(0.1f, false); }

// ---- Body --------------------------------------------------------------------------------------

void Player::SwitchStanding() {
  if (_IsStanding)
    Crouch(0.4f);
  else
    Stand();
}

void Player::Crouch(float _crouchHeight) {
  if (!_IsStanding) return;
  if (_RBCC) _RBCC->_StaticY = false;
  if (_HeadTransform && _BodyTransform) {
    const float bodyY = _BodyTransform->transform().localPosition().y;
    _HeadTransform->transform().SetLocalPosition({0, _crouchHeight - bodyY, 0});
  }
  if (_CC) _CC->SetHeight(_crouchHeight);
  _IsStanding = false;
}

void Player::Stand() {
  if (_IsStanding) return;
  // The height lock comes back only where the level uses it; the body controller remembers.
  if (_RBCC) _RBCC->RestoreHeightLock();
  if (_HeadTransform) _HeadTransform->transform().SetLocalPosition({0, _InitialYHeadPosition, 0});
  if (_CC) _CC->SetHeight(_InitialCCHeight);
  _IsStanding = true;
}

void Player::EnablePostProcessing() {
  if (_mc) _mc->EnablePostProcessing();
}
void Player::DisablePostProcessing() {
  if (_mc) _mc->DisablePostProcessing();
}
void Player::StartCamFX() {
  if (!useVR && _mc) _mc->StartCamFX();
}
void Player::StopCamFX() {
  if (!useVR && _mc) _mc->StopCamFX();
}

void Player::SetNewPosition(nw::Vec3 p, bool /*_ModifyYPosition*/) {
  // Always onto the floor below, whatever the caller asked: a player left floating falls anyway.
  if (auto* physics = nw::PhysicsWorld::Of(engine())) {
    nw::RaycastHit hit;
    if (physics->Raycast(p, {0, -1, 0}, hit, 100.0f, nw::layers::kDefaultRaycastLayers)) {
      nw::Log::Info(hit.gameObject->name());
      const float h = _CC ? _CC->height() : 0, skin = _CC ? _CC->skinWidth() : 0;
      p.y = hit.point.y + h * 0.5f + skin;
    }
  }
  transform().SetPosition(p);
  if (_Interactions) _Interactions->Reset();
  if (_RBCC) _RBCC->RefreshLockedHeight();  // a locked height follows the new floor
}

void Player::ResetCamera(bool _full) {
  if (_HeadTransform) {
    nw::Transform& head = _HeadTransform->transform();
    const nw::Vec3 e = head.localEulerAngles();
    head.SetLocalEulerAngles(_full ? nw::Vec3(0.0f) : nw::Vec3(e.x, 0, e.z));
  }
  if (_Interactions) _Interactions->Reset();
}

void Player::SetCameraYRotation(float yaw) {
  if (_HeadTransform) {
    nw::Transform& head = _HeadTransform->transform();
    const nw::Vec3 e = head.localEulerAngles();
    head.SetLocalEulerAngles({e.x, yaw, e.z});
  }
  if (_Interactions) _Interactions->Reset();
}

void Player::HideHands() {
  if (!_Shoulder) return;
  for (objItemHands* h : _Shoulder->GetComponentsInChildren<objItemHands>(true)) h->Hide();
}

void Player::ShowHands() {
  if (!_Shoulder) return;
  for (objItemHands* h : _Shoulder->GetComponentsInChildren<objItemHands>(true)) h->Show();
}

void Player::Teleport(nw::Transform* target, bool, bool crouch, float crouchHeight, bool lockMovement) {
  if (!target) return;
  StopRoutine(teleport_);
  teleport_ = StartRoutine(
      TeleportRoutine(target->position(), target->eulerAngles().y, crouch, crouchHeight, lockMovement));
}

nw::Routine Player::TeleportRoutine(nw::Vec3 position, float yaw, bool crouch, float crouchHeight,
                                    bool lockMovement) {
  DisableControls(false);
  CloseEyesFast();
  co_await nw::Wait(0.1);
  if (crouch)
    Crouch(crouchHeight);
  else
    Stand();
  SetNewPosition(position, true);
  SetCameraYRotation(yaw);
  co_await nw::WaitFixed();
  co_await nw::Wait(0.3);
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
  if (!_Voice) return;
  const std::shared_ptr<const nw::AudioClip> cries[] = {HitSound1, HitSound2, HitSound3};
  _Voice->PlayOneShot(cries[engine().random().Range(0, 2)]);
}

void Player::ShowHealth(bool fade) {
  // Everything follows from the health level: overlays 1..(4 - HP) show, and the heartbeat beats
  // louder the lower the health. Deriving it keeps a hit that skips a level, a regain and a
  // resumed save in step.
  const nw::Ref<OverlayFade> overlays[] = {_DmgFX1, _DmgFX2, _DmgFX3};
  for (int i = 0; i < 3; ++i) {
    const bool show = i + 1 <= 4 - HP;
    if (!overlays[i]) continue;
    if (!fade)
      overlays[i]->SetAlpha(show ? 1.0f : 0.0f);
    else if (show)
      overlays[i]->FadeIn();
    else
      overlays[i]->FadeOut();
  }
  if (!_Heartbeat) return;
  if (HP >= 1 && HP <= 3) {
    _Heartbeat->SetVolume(_HeartbeatOGVolume + 0.2f * static_cast<float>(3 - HP));
    if (!_Heartbeat->isPlaying()) _Heartbeat->Play();
  } else {
    _Heartbeat->Stop();
  }
}

void Player::Die(bool disableInterface, bool closeEyes) {
  alive = false;
  DisableControls(disableInterface);
  if (_Voice) _Voice->PlayOneShot(DeathSound);
  if (_Heartbeat) _Heartbeat->Stop();
  for (const auto& o : {_DmgFX1, _DmgFX2, _DmgFX3})
    if (o) o->SetAlpha(1.0f);
  PlayAnimation("CamDeath", true);
  if (closeEyes) CloseEyes();
  StartStagesRoutine(&Stages::StartDeath);
}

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
  if (_Settings) {
    if (_Settings->difficulty == Difficulty::Hard) strength += 1;
    else if (_Settings->difficulty == Difficulty::Easy && strength > 1) strength -= 1;
  }
  HP -= strength;
  if (HP <= 0) {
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
  if (_HeadTransform && inputMode() == InputMode::Touch) {
    const nw::Vec3 from = _HeadTransform->transform().position();
    const nw::Quat look = nw::math::LookRotation(ghostPosition + nw::Vec3(0, 1.6f, 0) - from);
    CamLerpTo(nw::math::ToEuler(look), 0.05f);
    PlayAnimation("CamHit", true);
  }
  HP = 3;
  ShowHealth(true);
  StartStagesRoutine(&Stages::StartRespawn);
}

void Player::GetHitGhost(int strength) {
  nw::Log::Info("GetHitGhost");
  if (!alive) return;
  HP -= strength;
  if (HP <= 0) {
    Die(true, false);
    return;
  }
  PlayHitCry();
  DisableControls(true);
  PlayAnimation("CamHit", true);
  ShowHealth(true);
  StartStagesRoutine(&Stages::StartRespawn);
}

void Player::CamLerpTo(nw::Vec3 target, float time) {
  StopRoutine(camLerp_);
  camLerp_ = StartRoutine(CamLerpRoutine(target, time));
}

nw::Routine Player::CamLerpRoutine(nw::Vec3 target, float time) {
  if (!_HeadTransform) co_return;
  const nw::Vec3 start = _HeadTransform->transform().localEulerAngles();
  float t = 0;
  while (true) {
    nw::GameObject* head = _HeadTransform.get();
    if (!head) co_return;
    if (t >= 1) {
      head->transform().SetLocalEulerAngles(target);
      co_return;
    }
    head->transform().SetLocalEulerAngles({nw::math::LerpAngle(start.x, target.x, t),
                                           nw::math::LerpAngle(start.y, target.y, t),
                                           nw::math::LerpAngle(start.z, target.z, t)});
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / std::max(time, 1e-6f);
  }
}

void Player::RegainHealth(int add) {
  if (add <= 0 || !alive) return;
  HP = std::min(HP + add, 4);
  UpdateHealth();
}

void Player::UpdateHealth() { ShowHealth(true); }

void Player::RestoreHealth(int hp) {
  HP = std::clamp(hp, 1, 4);
  ShowHealth(false);
}

nw::Routine Player::AutomaticRegainRoutine() {
  while (true) {
    if (HP <= 3 && alive) {
      co_await nw::Wait(10.0);
      // Health may have changed during the wait: regain only what is still missing.
      if (alive && HP <= 3) RegainHealth(1);
      co_await nw::NextFrame();
    } else {
      co_await nw::NextFrame();
    }
  }
}

// ---- Wake-up -----------------------------------------------------------------------------------

void Player::Startup(bool init) {
  if (engine().scenes().activeSceneName() == "Level_1") {
    StartRoutine(WakeUpRoutine(init));
    return;
  }
  if (_CC) _CC->SetEnabled(true);
  EnableControls();
}

nw::Routine Player::WakeUpRoutine(bool init) {
  const char* state = init ? "MapWakeUp" : "WakeUp";
  if (init) {
    PlayAnimation(state, true);
  } else {
    if (!useVR && _DmgFX1) _DmgFX1->FadeIn();
    if (_Heartbeat && !_Heartbeat->isPlaying()) _Heartbeat->Play();
    PlayAnimation(state, false);
  }
  OpenEyes();
  if (camAnimator) {
    // The eyes open with the animation; a controller without the state must not keep the player
    // asleep for ever, so the wait gives up after a few seconds.
    const double giveUp = engine().time().time + 5.0;
    co_await nw::Until([this, state, giveUp] {
      return !camAnimator || camAnimator->IsName(state) || engine().time().time >= giveUp;
    });
    if (camAnimator && camAnimator->IsName(state))
      co_await nw::Wait((init ? 0.55 : 1.0) * camAnimator->currentStateLength());
  }
  if (_CC) _CC->SetEnabled(true);
  EnableControls();
  co_await nw::NextFrame();
}

void Player::WakeEnd() {
  if (ETCgo) ETCgo->SetActive(true);
}

// ---- Input modes -------------------------------------------------------------------------------

InputMode Player::inputMode() const { return _Interactions ? _Interactions->inputMode : InputMode::Developer; }

void Player::InitControlsDeveloper() {
  if (_Interactions) {
    _Interactions->inputMode = InputMode::Developer;
    _Interactions->btnFire1 = static_cast<int>(nw::KeyCode::E);
  }
  if (auto* keys = GetComponent<ControllerMovement>()) keys->SetEnabled(true);
}

void Player::InitControlsTouchscreen() {
  if (_Interactions) _Interactions->inputMode = InputMode::Touch;
  if (auto* touch = GetComponent<TouchMovement>()) touch->SetEnabled(true);
  if (nw::GameObject* tc = Child(_Interface.get(), "TouchControls")) tc->SetActive(true);
}

void Player::SetHeadsetMode(InputMode mode) {
  if (_Interactions) {
    _Interactions->inputMode = mode;
    _Interactions->_interactionDistance += 0.45f;
  }
  // The eyes animator would fight the headset's own pose.
  if (!camAnimator && _EyesTransform) camAnimator = _EyesTransform->GetComponent<nw::Animator>();
  if (camAnimator) scene().Destroy(camAnimator.get());
  camAnimator.reset();
  if (nw::GameObject* menu = Child(_Interface.get(), "VRMenu")) {
    menu->SetActive(true);
    _VRMenu = menu;
  }
}

void Player::EnableGazeWalking() {
  if (auto* vr = GetComponent<VRMovement>()) {
    vr->SetEnabled(true);
    vr->UseTouchButton = false;
  }
}

void Player::InitControlsVR() {
  SetHeadsetMode(InputMode::HeadsetGaze);
  EnableGazeWalking();
  if (_ReticleSprite) _ReticleSprite->speed /= 3.5f;
}

void Player::InitControlsVRTouch() {
  SetHeadsetMode(InputMode::HeadsetTouch);
  EnableGazeWalking();
}

void Player::InitControlsVRGamepad() {
  SetHeadsetMode(InputMode::HeadsetGamepad);
  auto* pad = GetComponent<ControllerMovement>();
  if (pad) pad->SetEnabled(true);
  if (_RBCC) _RBCC->_dampXMovement = true;
  if (!pad || !_Settings) return;
  const Settings& s = *_Settings;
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
  SetHeadsetMode(InputMode::StandaloneHeadset);
  if (_RBCC) _RBCC->_dampXMovement = true;
}
