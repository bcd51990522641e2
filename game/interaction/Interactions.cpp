#include "game/interaction/Interactions.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/flow/Management.h"
#include "game/flow/Settings.h"
#include "game/interaction/Interactable.h"
#include "game/flow/ScreenEffects.h"
#include "game/interaction/Hand.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/Reticle.h"
#include "game/interaction/ReticleSprite.h"
#include "game/interaction/Underline.h"
#include "game/interaction/ShotTarget.h"
#include "game/player/Player.h"
#include "game/player/TouchControls.h"
#include "game/player/VRMovement.h"

NW_REGISTER_COMPONENT(Interactions)

namespace {
constexpr float kViewRayLength = 100;
constexpr double kPutBackLock = 0.7;
const nw::Color kWatchLight{240 / 255.0f, 240 / 255.0f, 240 / 255.0f, 1};
}  // namespace

void Interactions::Describe(nw::TypeBuilder<Interactions>& t) {
  t.Field("_interactionDistance", &Interactions::_interactionDistance)
      .Field("_enemyDistance", &Interactions::_enemyDistance)
      .Field("lastRecognized", &Interactions::lastRecognized)
      .Field("btnFire1", &Interactions::btnFire1)
      .Field("VRAutoClick", &Interactions::VRAutoClick)
      .Field("VRAutoclickTime", &Interactions::VRAutoclickTime)
      .Field("speed", &Interactions::speed)
      .Field("UseLM", &Interactions::UseLM)
      .Field("_Watching", &Interactions::_Watching)
      .Field("_WatchSlot", &Interactions::_WatchSlot)
      .Field("_objItemHands", &Interactions::_objItemHands)
      .Field("_LookObjDropable", &Interactions::_LookObjDropable)
      .Field("rotateOnPickup", &Interactions::rotateOnPickup)
      .Field("VRMode", &Interactions::VRMode)
      .Field("fixedCam", &Interactions::fixedCam)
      .Field("InputMode", &Interactions::inputMode)
      .Field("Debug_Interactables", &Interactions::Debug_Interactables)
      .Field("_Fire1Down", &Interactions::_Fire1Down)
      .Op("Reset", &Interactions::Reset)
      .Op("Action", &Interactions::Action)
      .Op("LookAtObject", &Interactions::LookAtObject)
      .Op("DropLookObject", &Interactions::DropLookObject)
      .Op("FixedCam", &Interactions::FixedCam)
      .Op("FixedCamOff", &Interactions::FixedCamOff)
      .Op("DisableMovement", &Interactions::DisableMovement)
      .Op("EnableMovement", &Interactions::EnableMovement)
      .Op("ModForPauseEnter", &Interactions::ModForPauseEnter)
      .Op("ModForPauseExit", &Interactions::ModForPauseExit)
      .Op("IsObjectInFocus", &Interactions::IsObjectInFocus)
      .Op("CheckInvAndHandsForItem", &Interactions::CheckInvAndHandsForItem)
      .Op("ResetWatchSlotPosition", &Interactions::ResetWatchSlotPosition)
      .Op("ReticlePositive", &Interactions::ReticlePositive)
      .Op("ReticleNegative", &Interactions::ReticleNegative)
      .Op("ReticleEnemy", &Interactions::ReticleEnemy)
      .Op("ReticleIdle", &Interactions::ReticleIdle)
      .Op("ReticleHighlight", &Interactions::ReticleHighlight)
      .Op("ReticleHide", &Interactions::ReticleHide)
      .Op("ReticleShow", &Interactions::ReticleShow);
}

void Interactions::Start() {
  cam = nw::Camera::main(engine());
  _Player = GetComponentInParent<Player>(true);
  nw::GameObject* player = _Player ? &_Player->gameObject() : nullptr;
  if (player) {
    _Hand = player->GetComponentInChildren<Hand>(true);
    _Inventory = player->GetComponentInChildren<Inventory>(true);
  }
  _ReticleSprite = GetComponentInChildren<ReticleSprite>(true);
  _Reticle = GetComponentInChildren<Reticle>(true);
  myUnderline = GetComponentInChildren<Underline>(true);
  myAutoWalk = GetComponentInParent<VRMovement>(true);

  _FullLM = UseLM = nw::layers::GetMask({"Default", "Enemies", "Tool", "Ignore Player", "NoBake", "CopiedLightmap"});

  if (player) {
    _TouchControls = player->GetComponentInChildren<TouchControls>(true);
    if (_TouchControls) _TouchControls->Mode_Standard();
  }
  if (nw::GameObject* m = scene().FindWithTag("Management")) _Management = m->GetComponent<Management>();

  if (!_WatchSlot || !_WatchSlot->activeInHierarchy()) {
    nw::GameObject* parent = gameObject().parent();
    nw::Transform* arm = parent ? parent->transform().Find("WatchArm") : nullptr;
    nw::Transform* slot = arm ? arm->Find("WatchSlot") : nullptr;
    if (slot)
      _WatchSlot = &slot->gameObject();
    else
      nw::Log::Info("WatchSlot missing! Watching objects is broken!");
  }
  if (nw::GameObject* s = scene().FindWithTag("Settings")) {
    if (auto* settings = s->GetComponent<Settings>()) {
      btnFire1 = settings->btnFire1;
      VRMode = settings->useVR;
    }
    _PP = s->GetComponent<ScreenEffects>();
  }
}

bool Interactions::CastViewRay(nw::RaycastHit& out) const {
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!cam || !physics) return false;
  out = {};
  return physics->Raycast(cam->ViewportPointToRay({0.5f, 0.5f, 0}), out, kViewRayLength, UseLM);
}

void Interactions::Update() {
  // Known before the focus is decided, so that the very first object looked at clicks too.
  if (inputMode == InputMode::HeadsetGaze) VRAutoClick = true;
  const bool got = CastViewRay(hit);
  nw::GameObject* target = got ? hit.gameObject : nullptr;
  if (!target || carriedObject) {
    Deselect();
  } else if (target->CompareTag("Interactable") && hit.distance <= _interactionDistance) {
    // A refused (negative) object is asked again every frame, so that it turns usable the
    // moment the player has what it needs.
    const bool negative = _ReticleSprite && _ReticleSprite->_Status == ReticleSprite::Status::Negative;
    if (!lastRecognized || lastRecognized.get() != target || negative) Recognize(target);
  } else if (target->CompareTag("Enemy") && hit.distance <= _enemyDistance) {
    if (!lastRecognized || lastRecognized.get() != target) Recognize(target);
  } else {
    Deselect();
  }

  nw::Input* input = nw::Input::Of(engine());
  switch (inputMode) {
    case InputMode::Developer:
      if (input && input->GetKeyDown(btnFire1)) Action();
      break;
    case InputMode::HeadsetGaze:
      VRAutoClick = true;
      break;
    case InputMode::HeadsetTouch:
      if (input)
        for (const nw::Touch& touch : input->touches())
          if (touch.phase == nw::TouchPhase::Began) {
            Action();
            break;
          }
      break;
    case InputMode::HeadsetGamepad:
      if (input && input->GetKey(btnFire1)) {
        if (!_Fire1Down) {
          _Fire1Down = true;
          Action();
        }
      } else {
        _Fire1Down = false;
      }
      break;
    default:
      break;  // touch play uses the on-screen button; the standalone headset its own controls
  }

  if (carriedObject && _LookObjDropable && rotateOnPickup) {
    nw::Transform& t = carriedObject->transform();
    t.RotateAround(t.position(), t.up(), 35.0f * static_cast<float>(engine().time().deltaTime));
  }
}

void Interactions::FixedUpdate() {
  if (!carriedObject) return;
  nw::Transform& t = carriedObject->transform();
  const float k = static_cast<float>(engine().time().fixedDeltaTime) * 40.0f;
  if (_Watching) {
    t.SetLocalPosition(nw::math::Slerp(t.localPosition(), nw::Vec3{0.0f}, k));
  } else if (returning_) {
    t.SetLocalPosition(nw::math::Slerp(t.localPosition(), origPickPos, k));
    t.SetLocalRotation(nw::math::Slerp(t.localRotation(), origPickRot, k));
  }
}

void Interactions::Recognize(nw::GameObject* trans) {
  if (lastRecognized || focusHeld_) Deselect();
  lastRecognized = trans;
  focusHeld_ = true;
  Interactable* interactable = trans->GetComponent<Interactable>();
  if (!interactable && trans->parent()) interactable = trans->parent()->GetComponent<Interactable>();
  if (interactable) {
    // Watchable objects are not focused by gaze.
    if (VRAutoClick && Interactable::HasBehaviour(interactable->gameObject(), BehaviourKind::Watchable)) return;
    Recognition(interactable);
    return;
  }
  if (!trans->CompareTag("Enemy")) return;
  if (!_Hand || !_Hand->CheckForGun()) {
    ReticlePositive(false);
    return;
  }
  ReticleEnemy(true);
  _Hand->AimEnemy();
  if (VRAutoClick) StartAutoClick(true, true);
  StopAutoWalk();
}

void Interactions::StopAutoWalk() {
  if (!myAutoWalk) return;
  myAutoWalk->AllowMovement(false);
  if (myAutoWalk->moveForward) myAutoWalk->SetMove(false);
}

void Interactions::StartAutoClick(bool fastMode, bool deselect) {
  StopRoutine(CRAutoClick);
  CRAutoClick = StartRoutine(AutoClick(fastMode, deselect));
}

bool Interactions::UnlockableNow(const Interactable& i) {
  // "Unlock" shows only when the use will open the lock: every requirement met. An object locked
  // without any (by an event, or a door locking itself) stays refused.
  if (!i.dependOnItem && !i.dependOnStage) return false;
  const bool stageOk = !i.dependOnStage || (_Management && i.stageNumber == _Management->Stage);
  if (!stageOk) return false;
  return !i.dependOnItem || CheckInvAndHandsForItem(i.itemName);
}

void Interactions::Recognition(Interactable* interactable) {
  _lRI = interactable;
  interactable->ReticleFocus();
  if (Debug_Interactables) nw::Log::Info(interactable->gameObject().name());
  if (VRMode) {
    if (VRAutoClick) StartAutoClick(false, false);
    if (!interactable->interactOnCollision) StopAutoWalk();
  } else {
    if (_TouchControls) _TouchControls->SetFire1Icon(interactable->_IconNumber);
  }
  if (!interactable->locked) {
    if (myUnderline) myUnderline->UpdateText(interactable->_Name);
    ReticlePositive(!interactable->interactOnCollision);
  } else if (UnlockableNow(*interactable)) {
    if (myUnderline) myUnderline->UpdateText(interactable->_UnlockText);
    ReticlePositive(true);
  } else {
    if (myUnderline) myUnderline->UpdateText(interactable->_Name);
    ReticleNegative();
  }
  if (myUnderline) myUnderline->ShowText();
}

bool Interactions::CheckInvAndHandsForItem(std::string UnlockItem) {
  for (ItemHolder* holder : {static_cast<ItemHolder*>(_Hand.get()), _Inventory.get()}) {
    if (holder && holder->CheckForItemName(UnlockItem)) {
      holder->GrabItem(UnlockItem);
      return true;
    }
  }
  return false;
}

void Interactions::Deselect() {
  if (lastRecognized || focusHeld_) {
    StopRoutine(CRAutoClick);
    nw::RaycastHit again;
    const bool stillThere = !carriedObject && lastRecognized && CastViewRay(again) &&
                            again.gameObject == lastRecognized.get() &&
                            again.gameObject->CompareTag("Interactable") &&
                            again.distance <= _interactionDistance;
    if (!stillThere) {
      ReticleIdle();
      if (_lRI) _lRI->ReticleDeFocus();
      _lRI.reset();
      lastRecognized.reset();
      focusHeld_ = false;
      if (_Inventory) _Inventory->ExitGrabItem();
    }
    if (_Hand) _Hand->ExitGrabItem();
    if (myAutoWalk) myAutoWalk->AllowMovement(true);
  }
  if (myUnderline) myUnderline->HideText();
}

bool Interactions::ShotHits(nw::GameObject& enemy) {
  // Only a gun shoots: an empty hand, or a key in it, never hurts anyone.
  return _Hand && _Hand->CheckForGun() && _Hand->Shoot(&enemy);
}

bool Interactions::HandHoldsItem() const { return _Hand && _Hand->CheckForItem(); }

void Interactions::Action() {
  if (!carriedObject) {
    if (lastRecognized) {
      if (_lRI && !_lRI->interactOnCollision) {
        nw::Log::Info("Interactions:Action");
        nw::Ref<Interactable> used = _lRI;
        used->Action();
        Deselect();
      } else if (!_lRI) {
        nw::Ref<ShotTarget> enemy = lastRecognized->GetComponentInParent<ShotTarget>(true);
        if (enemy && ShotHits(*lastRecognized)) enemy->GetHit(1);
      }
    } else {
      nw::Log::Info("No Object in focus");
      if (HandHoldsItem()) {
        _Hand->DropItem(true);
        ReticleIdle();
      }
    }
  } else if (_LookObjDropable && _Watching) {
    DropLookObject();
  }
}

nw::Routine Interactions::AutoClick(bool FastMode, bool _deselect) {
  const double wait = (FastMode ? VRAutoclickTime / 3.55 : VRAutoclickTime) / speed;
  co_await nw::Wait(wait);
  nw::Log::Info("AutoClick!");
  Action();
  if (_deselect) Deselect();
  co_await nw::NextFrame();
}

// ---- Watching ------------------------------------------------------------------------------

void Interactions::LookAtObject(nw::Ref<nw::GameObject> trans, bool _rotate) {
  // Without the slot there is nowhere to hold the object; leave the player and the object be.
  if (!trans || !_WatchSlot || carriedObject) return;
  rotateOnPickup = _rotate;
  if (_Player) _Player->DisableControls(false);
  if (_Reticle) _Reticle->HideReticle();
  ReticleHide();
  carriedObject = trans;
  _Watching = true;
  returning_ = false;
  nw::Transform& t = trans->transform();
  _WatchOriginalParent = t.parent() ? &t.parent()->gameObject() : nullptr;
  origPickPos = t.localPosition();
  origPickRot = t.localRotation();
  t.SetParent(&_WatchSlot->transform(), true);

  if (auto* r = trans->GetComponentInChildren<nw::Renderer>(); r && r->sharedMaterial()) {
    _OriginalPickupObjectColor = r->material()->color();
    r->material()->SetColor(kWatchLight);
  }
  SetWatchLayers(true);
  t.SetLocalRotation(nw::math::Identity());
  if (_PP) _PP->SetVignette(0.3f);
  _LookObjDropable = false;
  StartRoutine(DropLockRoutine());
}

nw::Routine Interactions::DropLockRoutine() {
  co_await nw::Wait(kPutBackLock);
  _LookObjDropable = true;
}

void Interactions::SetWatchLayers(bool watching) {
  if (!carriedObject) return;
  if (watching) {
    watchLayers_.clear();
    hiddenHints_.clear();
    watchLayers_.push_back({carriedObject, carriedObject->layer()});
    carriedObject->SetLayer(nw::layers::kUI);
    for (nw::Transform* child : carriedObject->transform().children()) {
      nw::GameObject& g = child->gameObject();
      if (g.CompareTag("InteractionHint")) {
        if (auto* r = g.GetComponentInChildren<nw::Renderer>(true)) {
          r->SetEnabled(false);
          hiddenHints_.push_back(r);
        }
      } else {
        watchLayers_.push_back({&g, g.layer()});
        g.SetLayer(nw::layers::kUI);
      }
    }
    return;
  }
  // Each object gets back the layer it had, so lightmap and bake layers survive a look.
  for (auto& [object, layer] : watchLayers_)
    if (object) object->SetLayer(layer);
  for (auto& r : hiddenHints_)
    if (r) r->SetEnabled(true);
  watchLayers_.clear();
  hiddenHints_.clear();
}

void Interactions::DropLookObject() {
  if (!carriedObject) return;
  rotateOnPickup = false;
  nw::Transform& t = carriedObject->transform();
  t.SetParent(_WatchOriginalParent ? &_WatchOriginalParent->transform() : nullptr, true);
  if (auto* r = carriedObject->GetComponentInChildren<nw::Renderer>(); r && r->sharedMaterial())
    r->material()->SetColor(_OriginalPickupObjectColor);
  if (_Player) _Player->EnableControls();
  if (_TouchControls) _TouchControls->Mode_Standard();
  if (_Reticle) _Reticle->ShowReticle();
  StopRoutine(_DropLookObjectRoutine);
  _DropLookObjectRoutine = StartRoutine(PutBackRoutine());
  if (_PP) _PP->SetVignette(0.7f);
}

nw::Routine Interactions::PutBackRoutine() {
  _Watching = false;
  returning_ = true;
  Deselect();
  co_await nw::Wait(kPutBackLock);
  returning_ = false;
  SetWatchLayers(false);
  carriedObject.reset();
  co_await nw::NextFrame();
}

void Interactions::ResetWatchSlotPosition() {
  if (!_WatchSlot || !cam) return;
  nw::Transform& slot = _WatchSlot->transform();
  slot.SetParent(&cam->transform(), false);
  slot.SetLocalPosition({0, -0.1f, 0.9f});
  slot.SetRotation(nw::math::Identity());
}

// ---- Fixed viewpoint -----------------------------------------------------------------------

void Interactions::FixedCam(nw::GameObject* _nextTransform) {
  if (!_nextTransform || !cam || fixedCam) return;
  nw::Log::Info("FixedCam");
  DisableMovement();
  // Only a hand that holds something has anything to hide.
  if (_objItemHands && HandHoldsItem()) _Hand->Hide();
  nw::GameObject* eyes = cam->gameObject().parent();
  if (!eyes) return;
  nw::Transform& e = eyes->transform();
  _HeadPosition = e.localPosition();
  _HeadRotation = e.localRotation();
  e.SetPosition(_nextTransform->transform().position());
  nw::Vec3 euler = e.localEulerAngles();
  euler.y += 180;
  e.SetLocalEulerAngles(euler);
  fixedCam = true;
}

void Interactions::FixedCamOff() {
  if (!fixedCam) return;
  nw::Log::Info("ExitFixedCam");
  if (cam && cam->gameObject().parent()) {
    // The turn is undone as well, so the player faces where they did before.
    cam->gameObject().parent()->transform().SetLocalPositionAndRotation(_HeadPosition, _HeadRotation);
  }
  if (_objItemHands && HandHoldsItem()) _Hand->Show();
  if (_Player) _Player->EnableControls();
  fixedCam = false;
}

void Interactions::DisableMovement() {
  if (_Player) _Player->DisableControls(false);
}

void Interactions::EnableMovement() {
  if (_Player) _Player->EnableControls();
}

// ---- Headset pause menu ---------------------------------------------------------------------

void Interactions::ModForPauseEnter() {
  speed *= 1000000.0f;
  if (_ReticleSprite) _ReticleSprite->ModReticleVRPause();
  UseLM = nw::layers::GetMask({"Tool", "Ignore Player"});
}

void Interactions::ModForPauseExit() {
  speed /= 1000000.0f;
  if (_ReticleSprite) _ReticleSprite->ModReticleVRNormal();
  UseLM = _FullLM;
}

// ---- Reticle and touch layout ---------------------------------------------------------------

void Interactions::ReticlePositive(bool _ShowHand) {
  if (_ReticleSprite) _ReticleSprite->PositiveReticle();
  if (_ShowHand && _TouchControls) _TouchControls->Mode_Interact();
}

void Interactions::ReticleNegative() {
  if (_ReticleSprite) _ReticleSprite->NegativeReticle();
  if (_TouchControls) _TouchControls->Mode_Interact();
}

void Interactions::ReticleEnemy(bool _ShowHand) {
  if (_ReticleSprite) _ReticleSprite->NegativeReticle();
  if (_ShowHand && _TouchControls) _TouchControls->Mode_Interact();
}

void Interactions::ReticleIdle() {
  if (_ReticleSprite) _ReticleSprite->IdleReticle();
  if (!_TouchControls) return;
  if (_Watching || HandHoldsItem())
    _TouchControls->SetFire1Icon(_Hand ? _Hand->GetItemIconNumber() : ActionIcon::Hand);
  else
    _TouchControls->Mode_Standard();
}

void Interactions::ReticleHighlight() {
  if (_ReticleSprite) _ReticleSprite->IdleReticle();
}

void Interactions::ReticleHide() {
  if (_TouchControls) _TouchControls->Mode_Watching();
}

void Interactions::ReticleShow() {
  if (_ReticleSprite) _ReticleSprite->ShowReticle();
}
