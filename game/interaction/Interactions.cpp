/*
 * Finds what the player looks at, focuses it and carries out the use. Update casts a ray from the
 * middle of the view, hands a new target to Recognize or clears the old one with Deselect, then
 * reads the controls of the input mode and calls Action. lastRecognized is the object hit, lRI the
 * Interactable focused through it, if there is one. A watched object goes from LookAtObject
 * through DropLookObject to PutBackRoutine, while FixedUpdate moves it; as long as carriedObject
 * is set, nothing else is focused. Start must come first, since it finds the camera, the player's
 * parts and the layer mask.
 */
#include "game/interaction/Interactions.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/devtools/UseReports.h"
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
// Much longer than a typical reach, so that ReportNothingInFocus can still find an interactable
// that is too far away; the reach itself is checked against the hit distance.
constexpr float kViewRayLength = 100;
// Serves twice: a watched object cannot be put back before this time has passed, and its way back
// lasts as long.
constexpr double kPutBackLock = 0.7;
const nw::Color kWatchLight{240 / 255.0f, 240 / 255.0f, 240 / 255.0f, 1};
}  // namespace

void Interactions::Describe(nw::TypeBuilder<Interactions>& t) {
  t.Summary("The player's side of every interaction.");
  t.Field("_interactionDistance", &Interactions::interactionDistance)
      .Field("_enemyDistance", &Interactions::enemyDistance)
      .Field("lastRecognized", &Interactions::lastRecognized)
      .Field("btnFire1", &Interactions::btnFire1)
      .Field("VRAutoClick", &Interactions::VRAutoClick)
      .Field("VRAutoclickTime", &Interactions::VRAutoclickTime)
      .Field("speed", &Interactions::speed)
      .Field("UseLM", &Interactions::UseLM)
      .Field("_Watching", &Interactions::watching)
      .Field("_WatchSlot", &Interactions::watchSlot)
      .Field("_objItemHands", &Interactions::handItem)
      .Field("_LookObjDropable", &Interactions::lookObjDropable)
      .Field("rotateOnPickup", &Interactions::rotateOnPickup)
      .Field("VRMode", &Interactions::VRMode)
      .Field("fixedCam", &Interactions::fixedCam)
      .Field("InputMode", &Interactions::inputMode_)
      .Field("Debug_Interactables", &Interactions::Debug_Interactables)
      .Field("_Fire1Down", &Interactions::fire1Down)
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
  player = GetComponentInParent<Player>(true);
  nw::GameObject* playerObject = player ? &player->gameObject() : nullptr;
  if (playerObject) {
    hand = playerObject->GetComponentInChildren<Hand>(true);
    inventory = playerObject->GetComponentInChildren<Inventory>(true);
  }
  reticleSprite = GetComponentInChildren<ReticleSprite>(true);
  reticle = GetComponentInChildren<Reticle>(true);
  myUnderline = GetComponentInChildren<Underline>(true);
  myAutoWalk = GetComponentInParent<VRMovement>(true);

  // UseLM is the mask the view ray uses and may be narrowed for the pause menu; fullLM keeps the
  // full set so that ModForPauseExit can restore it. A value set in the scene is overwritten here.
  fullLM = UseLM = nw::layers::GetMask({"Default", "Enemies", "Tool", "Ignore Player", "NoBake", "CopiedLightmap"});

  if (playerObject) {
    touchControls = playerObject->GetComponentInChildren<TouchControls>(true);
    if (touchControls) touchControls->Mode_Standard();
  }
  if (nw::GameObject* m = scene().FindWithTag("Management")) management = m->GetComponent<Management>();

  // A slot set in the scene is kept only if it is active; otherwise WatchArm/WatchSlot is looked
  // up beside this object, under the same parent.
  if (!watchSlot || !watchSlot->activeInHierarchy()) {
    nw::GameObject* parent = gameObject().parent();
    nw::Transform* arm = parent ? parent->transform().Find("WatchArm") : nullptr;
    nw::Transform* slot = arm ? arm->Find("WatchSlot") : nullptr;
    if (slot)
      watchSlot = &slot->gameObject();
    else
      nw::Log::Info("WatchSlot missing! Watching objects is broken!");
  }
  if (nw::GameObject* s = scene().FindWithTag("Settings")) {
    if (auto* settings = s->GetComponent<Settings>()) {
      btnFire1 = settings->btnFire1;
      VRMode = settings->useVR;
    }
    pp = s->GetComponent<ScreenEffects>();
  }
}

// Returns false without touching out when there is no camera or physics world. Otherwise out is
// cleared first, so a miss leaves no object from an earlier cast.
bool Interactions::CastViewRay(nw::RaycastHit& out) const {
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!cam || !physics) return false;
  out = {};
  return physics->Raycast(cam->ViewportPointToRay({0.5f, 0.5f, 0}), out, kViewRayLength, UseLM);
}

void Interactions::Update() {
  // Known before the focus is decided, so that the very first object looked at clicks too.
  if (inputMode_ == InputMode::HeadsetGaze) VRAutoClick = true;
  const bool got = CastViewRay(hit);
  nw::GameObject* target = got ? hit.gameObject : nullptr;
  if (auto* reports = nw::UseReports::Of(engine())) reports->SetLookedAt(target, hit.distance);
  // While an object is watched or on its way back, the focus is dropped every frame, whatever the
  // ray hits.
  if (!target || carriedObject) {
    Deselect();
  } else if (target->CompareTag("Interactable") && hit.distance <= interactionDistance) {
    // A refused (negative) object is asked again every frame, so that it turns usable the
    // moment the player has what it needs.
    const bool negative = reticleSprite && reticleSprite->status == ReticleSprite::Status::Negative;
    if (!lastRecognized || lastRecognized.get() != target || negative) Recognize(target);
  } else if (target->CompareTag("Enemy") && hit.distance <= enemyDistance) {
    if (!lastRecognized || lastRecognized.get() != target) Recognize(target);
  } else {
    Deselect();
  }

  nw::Input* input = nw::Input::Of(engine());
  switch (inputMode_) {
    case InputMode::Developer:
      // Keyboard play uses the player's own key; on the desktop a left click uses as well.
      if (const Settings* keys = Settings::instance()) btnFire1 = keys->keyUse;
      // Key and mouse button are joined in one condition, so pressing both in the same frame still
      // gives a single use.
      if (input && (input->GetKeyDown(btnFire1) || input->GetMouseButtonDown(0))) Action();
      break;
    case InputMode::HeadsetGaze:
      VRAutoClick = true;
      break;
    case InputMode::HeadsetTouch:
      if (input)
        for (const nw::Touch& touch : input->touches())
          if (touch.phase == nw::TouchPhase::Began) {
            // The loop ends at the first new touch, so several fingers landing in one frame cause
            // one use.
            Action();
            break;
          }
      break;
    case InputMode::HeadsetGamepad:
      // GetKey is true for as long as the button is held; fire1Down turns that into one use per
      // press and is cleared on release.
      if (input && input->GetKey(btnFire1)) {
        if (!fire1Down) {
          fire1Down = true;
          Action();
        }
      } else {
        fire1Down = false;
      }
      break;
    default:
      break;  // touch play uses the on-screen button; the standalone headset its own controls
  }

  // The turning waits for the put-back lock to run out and stops once DropLookObject clears
  // rotateOnPickup, so it does not work against the rotation back in FixedUpdate.
  if (carriedObject && lookObjDropable && rotateOnPickup) {
    nw::Transform& t = carriedObject->transform();
    t.RotateAround(t.position(), t.up(), 35.0f * static_cast<float>(engine().time().deltaTime));
  }
}

void Interactions::FixedUpdate() {
  if (!carriedObject) return;
  nw::Transform& t = carriedObject->transform();
  // The share of the remaining way covered in one step: a fixed step of 0.02 s gives k = 0.8, so
  // the object closes in fast and then settles.
  const float k = static_cast<float>(engine().time().fixedDeltaTime) * 40.0f;
  if (watching) {
    t.SetLocalPosition(nw::math::Slerp(t.localPosition(), nw::Vec3{0.0f}, k));
  } else if (returning_) {
    // These targets are local to the original parent. They fit because DropLookObject has already
    // put the object back under that parent.
    t.SetLocalPosition(nw::math::Slerp(t.localPosition(), origPickPos, k));
    t.SetLocalRotation(nw::math::Slerp(t.localRotation(), origPickRot, k));
  }
}

void Interactions::Recognize(nw::GameObject* trans) {
  // The old focus is released before the new one is stored, because Deselect compares the ray with
  // lastRecognized and allows walking again, which the code below may then forbid. focusHeld_
  // covers the case where lastRecognized has become empty by itself: the reticle and the walking
  // still need restoring.
  if (lastRecognized || focusHeld_) Deselect();
  lastRecognized = trans;
  focusHeld_ = true;
  // The collider that was hit may sit on a child, so the direct parent is asked as well, but
  // nothing higher up.
  Interactable* interactable = trans->GetComponent<Interactable>();
  if (!interactable && trans->parent()) interactable = trans->parent()->GetComponent<Interactable>();
  if (interactable) {
    // Watchable objects are not focused by gaze.
    if (VRAutoClick && Interactable::HasBehaviour(interactable->gameObject(), BehaviourKind::Watchable)) return;
    // Not reached for a watchable object while auto click is on. That object stays in
    // lastRecognized with lRI empty, so it is not recognized anew each frame and no countdown
    // starts for it.
    Recognition(interactable);
    return;
  }
  if (!trans->CompareTag("Enemy")) return;
  // Without a gun an enemy gets the plain reticle, no aiming and no countdown, and the touch
  // layout is left as it is.
  if (!hand || !hand->CheckForGun()) {
    ReticlePositive(false);
    return;
  }
  ReticleEnemy(true);
  hand->AimEnemy();
  // Fast and with a closing Deselect: an enemy never passes the "still there" test in Deselect, so
  // the focus is cleared, the next Update recognizes the enemy again and a new countdown starts.
  // Looking at it thus keeps firing.
  if (VRAutoClick) StartAutoClick(true, true);
  StopAutoWalk();
}

void Interactions::StopAutoWalk() {
  if (!myAutoWalk) return;
  // Forbids walking and ends a walk in progress. Deselect only allows walking again; it does not
  // set the player moving.
  myAutoWalk->AllowMovement(false);
  if (myAutoWalk->moveForward) myAutoWalk->SetMove(false);
}

void Interactions::StartAutoClick(bool fastMode, bool deselect) {
  // The earlier countdown is stopped first, so a target left behind cannot be clicked by an old
  // timer.
  StopRoutine(CRAutoClick);
  CRAutoClick = StartRoutine(AutoClick(fastMode, deselect));
}

bool Interactions::UnlockableNow(const Interactable& i) {
  // "Unlock" shows only when the use will open the lock: every requirement met. An object locked
  // without any (by an event, or a door locking itself) stays refused.
  if (!i.dependsOnItem() && !i.dependsOnStage()) return false;
  // The stage must match exactly: with stageNumber 3, stage 4 does not count. Without a Management
  // object a stage requirement is never met.
  const bool stageOk = !i.dependsOnStage() || (management && i.stageNumber == management->Stage);
  if (!stageOk) return false;
  // The item is checked last because the check also calls GrabItem on the holder, which should not
  // happen while the stage still refuses the use.
  return !i.dependsOnItem() || CheckInvAndHandsForItem(i.itemName);
}

// Fills in the focus for one interactable and picks one of three displays: usable, unlockable now,
// or refused. Update comes here again each frame while the reticle is negative, so the steps must
// bear repeating.
void Interactions::Recognition(Interactable* interactable) {
  lRI = interactable;
  interactable->ReticleFocus();
  if (Debug_Interactables) nw::Log::Info(interactable->gameObject().name());
  if (VRMode) {
    if (VRAutoClick) StartAutoClick(false, false);
    // An object used by walking into it must not stop the walk, or the player would never reach
    // it.
    if (!interactable->interactOnCollision) StopAutoWalk();
  } else {
    if (touchControls) touchControls->SetFire1Icon(interactable->iconNumber);
  }
  if (!interactable->locked()) {
    if (myUnderline) myUnderline->UpdateText(interactable->caption);
    // No use button is offered for an object that works by collision, since Action skips it too.
    ReticlePositive(!interactable->interactOnCollision);
  } else if (UnlockableNow(*interactable)) {
    if (myUnderline) myUnderline->UpdateText(interactable->unlockText());
    ReticlePositive(true);
  } else {
    if (myUnderline) myUnderline->UpdateText(interactable->caption);
    ReticleNegative();
  }
  if (myUnderline) myUnderline->ShowText();
}

bool Interactions::CheckInvAndHandsForItem(std::string UnlockItem) {
  // The hand is asked before the inventory, and only the first holder that has the item gets
  // GrabItem. The matching ExitGrabItem calls are in Deselect.
  for (ItemHolder* holder : {static_cast<ItemHolder*>(hand.get()), inventory.get()}) {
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
    // Action calls this right after a use, often with the object still in view. The second ray
    // then keeps the focus, so the object can be used again without looking away first. Watching
    // an object, an enemy target or a distance beyond reach ends the focus.
    const bool stillThere = !carriedObject && lastRecognized && CastViewRay(again) &&
                            again.gameObject == lastRecognized.get() &&
                            again.gameObject->CompareTag("Interactable") &&
                            again.distance <= interactionDistance;
    if (!stillThere) {
      ReticleIdle();
      if (lRI) lRI->ReticleDeFocus();
      lRI.reset();
      lastRecognized.reset();
      focusHeld_ = false;
      if (inventory) inventory->ExitGrabItem();
    }
    // Done even when the focus stays, unlike the inventory's ExitGrabItem above.
    if (hand) hand->ExitGrabItem();
    if (myAutoWalk) myAutoWalk->AllowMovement(true);
  }
  // Outside the condition, so the caption is hidden even when nothing was in focus.
  if (myUnderline) myUnderline->HideText();
}

bool Interactions::ShotHits(nw::GameObject& enemy) {
  // Only a gun shoots: an empty hand, or a key in it, never hurts anyone.
  return hand && hand->CheckForGun() && hand->Shoot(&enemy);
}

void Interactions::ReportNothingInFocus() {
  auto* reports = nw::UseReports::Of(engine());
  if (!reports) return;
  nw::RefusedUse use;
  use.time = engine().time().time;
  // An interactable in view but beyond reach is the refusal a designer most often puzzles over.
  nw::RaycastHit ahead;
  // With a reach of 2 and an interactable at 3, the report says out of reach and carries both
  // numbers. In other cases the reason keeps its default value and only the time is filled in.
  if (CastViewRay(ahead) && ahead.gameObject->CompareTag("Interactable") && ahead.distance > interactionDistance) {
    use.reason = nw::UseRefusal::OutOfReach;
    use.object = ahead.gameObject->path();
    use.distance = ahead.distance;
    use.reach = interactionDistance;
  }
  reports->Refused(std::move(use));
}

bool Interactions::HandHoldsItem() const { return hand && hand->CheckForItem(); }

void Interactions::Action() {
  // There are three cases: something is in focus, nothing is, or an object is being watched. An
  // object that works by collision is in focus but ignores the press.
  if (!carriedObject) {
    if (lastRecognized) {
      if (lRI && !lRI->interactOnCollision) {
        nw::Log::Info("Interactions:Action");
        // A reference of its own, so the call does not depend on lRI, which the use itself may
        // change.
        nw::Ref<Interactable> used = lRI;
        used->Action();
        Deselect();
      } else if (!lRI) {
        // The ray may hit one part of an enemy, so the ShotTarget is searched for upwards, while
        // the gun is given the part that was hit. Damage counts only if the shot reports a hit.
        nw::Ref<ShotTarget> enemy = lastRecognized->GetComponentInParent<ShotTarget>(true);
        if (enemy && ShotHits(*lastRecognized)) enemy->GetHit(1);
      }
    } else {
      nw::Log::Info("No Object in focus");
      ReportNothingInFocus();
      if (HandHoldsItem()) {
        hand->DropItem(true);
        // Must follow the drop: ReticleIdle asks whether the hand holds something and would
        // otherwise show the item's icon.
        ReticleIdle();
      }
    }
  } else if (lookObjDropable && watching) {
    DropLookObject();
  }
}

nw::Routine Interactions::AutoClick(bool FastMode, bool deselect) {
  // With VRAutoclickTime 3.55 and speed 1 the wait is 3.55 s, or 1 s in fast mode. It is worked
  // out once, so a later change of speed does not alter a countdown already running.
  const double wait = (FastMode ? VRAutoclickTime / 3.55 : VRAutoclickTime) / speed;
  co_await nw::Wait(wait);
  nw::Log::Info("AutoClick!");
  Action();
  if (deselect) Deselect();
  co_await nw::NextFrame();
}

// ---- Watching ------------------------------------------------------------------------------

void Interactions::LookAtObject(nw::Ref<nw::GameObject> trans, bool rotate) {
  // Without the slot there is nowhere to hold the object; leave the player and the object be.
  if (!trans || !watchSlot || carriedObject) return;
  rotateOnPickup = rotate;
  if (player) player->DisableControls(false);
  if (reticle) reticle->HideReticle();
  ReticleHide();
  // From here until PutBackRoutine clears it, carriedObject blocks a second look and any new
  // focus. SetWatchLayers below needs it to be set.
  carriedObject = trans;
  watching = true;
  returning_ = false;
  nw::Transform& t = trans->transform();
  // Parent and local pose are saved before SetParent, which keeps the world pose and so changes
  // the local one; saved afterwards, they would describe the place in the slot.
  watchOriginalParent = t.parent() ? &t.parent()->gameObject() : nullptr;
  origPickPos = t.localPosition();
  origPickRot = t.localRotation();
  t.SetParent(&watchSlot->transform(), true);

  if (auto* r = trans->GetComponentInChildren<nw::Renderer>(); r && r->sharedMaterial()) {
    originalPickupObjectColor = r->material()->color();
    r->material()->SetColor(kWatchLight);
  }
  SetWatchLayers(true);
  t.SetLocalRotation(nw::math::Identity());
  if (pp) pp->SetVignette(0.3f);
  // Cleared before the timer starts, so the press that began the look cannot also end it.
  lookObjDropable = false;
  StartRoutine(DropLockRoutine());
}

nw::Routine Interactions::DropLockRoutine() {
  co_await nw::Wait(kPutBackLock);
  lookObjDropable = true;
}

void Interactions::SetWatchLayers(bool on) {
  if (!carriedObject) return;
  if (on) {
    watchLayers_.clear();
    hiddenHints_.clear();
    watchLayers_.push_back({carriedObject, carriedObject->layer()});
    carriedObject->SetLayer(nw::layers::kUI);
    // Only direct children change layer; deeper ones keep theirs. Hints are hidden by switching
    // off their renderer, and each change is noted for the way back.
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
  // Keeping the world pose leaves the object in front of the player, and FixedUpdate then moves it
  // home. An object that had no parent goes back to the top of the scene.
  t.SetParent(watchOriginalParent ? &watchOriginalParent->transform() : nullptr, true);
  if (auto* r = carriedObject->GetComponentInChildren<nw::Renderer>(); r && r->sharedMaterial())
    r->material()->SetColor(originalPickupObjectColor);
  if (player) player->EnableControls();
  if (touchControls) touchControls->Mode_Standard();
  if (reticle) reticle->ShowReticle();
  StopRoutine(dropLookObjectRoutine);
  dropLookObjectRoutine = StartRoutine(PutBackRoutine());
  if (pp) pp->SetVignette(0.7f);
}

// The second half of a look. The object stays in carriedObject for the whole wait because
// FixedUpdate moves it through that reference, and the layers are restored before the reference is
// cleared, as SetWatchLayers does nothing without it.
nw::Routine Interactions::PutBackRoutine() {
  watching = false;
  returning_ = true;
  Deselect();
  co_await nw::Wait(kPutBackLock);
  returning_ = false;
  SetWatchLayers(false);
  carriedObject.reset();
  co_await nw::NextFrame();
}

void Interactions::ResetWatchSlotPosition() {
  if (!watchSlot || !cam) return;
  nw::Transform& slot = watchSlot->transform();
  slot.SetParent(&cam->transform(), false);
  slot.SetLocalPosition({0, -0.1f, 0.9f});
  // Unlike the position, the rotation is set in world space, so the slot starts out level however
  // the head is tilted.
  slot.SetRotation(nw::math::Identity());
}

// ---- Fixed viewpoint -----------------------------------------------------------------------

void Interactions::FixedCam(nw::GameObject* nextTransform) {
  // Refusing a second call protects the saved head pose, which would otherwise be overwritten with
  // the fixed one and lost to FixedCamOff.
  if (!nextTransform || !cam || fixedCam) return;
  nw::Log::Info("FixedCam");
  DisableMovement();
  // Only a hand that holds something has anything to hide.
  if (handItem && HandHoldsItem()) hand->Hide();
  nw::GameObject* eyes = cam->gameObject().parent();
  if (!eyes) return;
  nw::Transform& e = eyes->transform();
  headPosition = e.localPosition();
  headRotation = e.localRotation();
  // The camera's parent is moved, not the camera. Only the position comes from the target; the
  // parent keeps its own rotation with half a turn added, so a local yaw of 30 becomes 210.
  e.SetPosition(nextTransform->transform().position());
  nw::Vec3 euler = e.localEulerAngles();
  euler.y += 180;
  e.SetLocalEulerAngles(euler);
  fixedCam = true;
}

void Interactions::FixedCamOff() {
  // A call without a matching FixedCam ends here, so it neither moves the head to a stale pose nor
  // enables controls that something else has disabled.
  if (!fixedCam) return;
  nw::Log::Info("ExitFixedCam");
  if (cam && cam->gameObject().parent()) {
    // The turn is undone as well, so the player faces where they did before.
    cam->gameObject().parent()->transform().SetLocalPositionAndRotation(headPosition, headRotation);
  }
  if (handItem && HandHoldsItem()) hand->Show();
  if (player) player->EnableControls();
  fixedCam = false;
}

void Interactions::DisableMovement() {
  if (player) player->DisableControls(false);
}

void Interactions::EnableMovement() {
  if (player) player->EnableControls();
}

// ---- Headset pause menu ---------------------------------------------------------------------

void Interactions::ModForPauseEnter() {
  // Makes new auto clicks all but immediate: a 2 s wait becomes 0.000002 s. The factor is
  // multiplied in and divided out again, so every enter needs exactly one exit.
  speed *= 1000000.0f;
  if (reticleSprite) reticleSprite->ModReticleVRPause();
  UseLM = nw::layers::GetMask({"Tool", "Ignore Player"});
}

void Interactions::ModForPauseExit() {
  speed /= 1000000.0f;
  if (reticleSprite) reticleSprite->ModReticleVRNormal();
  UseLM = fullLM;
}

// ---- Reticle and touch layout ---------------------------------------------------------------

void Interactions::ReticlePositive(bool showHand) {
  if (reticleSprite) reticleSprite->PositiveReticle();
  if (showHand && touchControls) touchControls->Mode_Interact();
}

void Interactions::ReticleNegative() {
  if (reticleSprite) reticleSprite->NegativeReticle();
  if (touchControls) touchControls->Mode_Interact();
}

// Uses the same sprite state as a refusal. Update tests that state only for interactables, so an
// enemy is not recognized again each frame because of it.
void Interactions::ReticleEnemy(bool showHand) {
  if (reticleSprite) reticleSprite->NegativeReticle();
  if (showHand && touchControls) touchControls->Mode_Interact();
}

void Interactions::ReticleIdle() {
  if (reticleSprite) reticleSprite->IdleReticle();
  if (!touchControls) return;
  // While an object is watched or the hand is full, the button keeps an icon, the held item's if
  // there is a hand, in place of the standard layout.
  if (watching || HandHoldsItem())
    touchControls->SetFire1Icon(hand ? hand->GetItemIconNumber() : ActionIcon::Hand);
  else
    touchControls->Mode_Standard();
}

void Interactions::ReticleHighlight() {
  if (reticleSprite) reticleSprite->IdleReticle();
}

void Interactions::ReticleHide() {
  // Changes the touch layout only; LookAtObject hides the reticle itself with a separate call.
  if (touchControls) touchControls->Mode_Watching();
}

void Interactions::ReticleShow() {
  if (reticleSprite) reticleSprite->ShowReticle();
}
