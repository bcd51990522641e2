#pragma once
// The player's side of every interaction. Each frame it sends the view ray from the centre of
// the view, decides what is in focus (an interactable within reach, or an enemy within shooting
// range), asks the object whether it can be used now, sets the reticle, the caption and the
// touch layout to match, and turns the action input of the current input mode into a use, a
// shot, or dropping what the hand holds. It also holds objects up close for watching, moves the
// eyes to a fixed viewpoint, and clicks by itself in gaze play.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/InteractionParts.h"

namespace nw {
class Camera;
}
class Hand;
class Interactable;
class ItemHolder;
class Management;
class Player;
class Reticle;
class ScreenEffects;
class ShotTarget;
class TouchControls;
class VRMovement;
class ReticleSprite;
class Underline;

class Interactions : public nw::Component, public InteractionRig {
  NW_COMPONENT(Interactions)
 public:
  static void Describe(nw::TypeBuilder<Interactions>& t);
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Reset() override { Deselect(); }
  InputMode inputMode() const override { return inputMode_; }
  void SetInputMode(InputMode mode) override { inputMode_ = mode; }
  void SetActionKey(int key) override { btnFire1 = key; }
  void ExtendReach(float metres) override { interactionDistance += metres; }
  void Action();
  void LookAtObject(nw::Ref<nw::GameObject> trans, bool rotate);
  void DropLookObject();
  void FixedCam(nw::GameObject* nextTransform);
  void FixedCamOff();
  void DisableMovement();
  void EnableMovement();
  void ModForPauseEnter();
  void ModForPauseExit();
  bool IsObjectInFocus() const { return static_cast<bool>(lastRecognized); }
  bool CheckInvAndHandsForItem(std::string UnlockItem);
  void ResetWatchSlotPosition();
  void ReticlePositive(bool showHand);
  void ReticleNegative();
  void ReticleEnemy(bool showHand);
  void ReticleIdle();
  void ReticleHighlight();
  void ReticleHide();
  void ReticleShow();
  void Deselect();

  nw::Ref<nw::Camera> cam;
  float interactionDistance = 1.85f;
  float enemyDistance = 15;
  nw::Ref<Underline> myUnderline;
  nw::Ref<nw::GameObject> lastRecognized;
  nw::Ref<ReticleSprite> reticleSprite;
  nw::Ref<Reticle> reticle;
  nw::Ref<VRMovement> myAutoWalk;
  int btnFire1 = 0;
  bool VRAutoClick = false;
  float VRAutoclickTime = 1.3f;
  nw::RoutineHandle CRAutoClick;
  float speed = 1;
  uint32_t UseLM = 0;
  bool watching = false;
  nw::Ref<nw::GameObject> watchSlot;
  nw::Ref<nw::GameObject> carriedObject;
  nw::Ref<nw::GameObject> handItem;  // set: the fixed viewpoint hides and shows the hand
  bool lookObjDropable = false;
  bool rotateOnPickup = false;
  nw::RaycastHit hit;
  nw::Ref<nw::GameObject> watchOriginalParent;
  nw::Vec3 origPickPos{0.0f};
  nw::Quat origPickRot{1, 0, 0, 0};
  nw::RoutineHandle dropLookObjectRoutine;
  bool VRMode = false;
  nw::Ref<Player> player;
  bool fixedCam = false;
  nw::Vec3 headPosition{0.0f};
  nw::Quat headRotation{1, 0, 0, 0};
  nw::Ref<Interactable> lRI;
  nw::Color originalPickupObjectColor{1.0f};
  nw::Ref<Hand> hand;
  nw::Ref<ItemHolder> inventory;
  nw::Ref<Management> management;
  nw::Ref<TouchControls> touchControls;
  nw::Ref<ScreenEffects> pp;
  uint32_t fullLM = 0;
  bool Debug_Interactables = false;
  bool fire1Down = false;

 private:
  bool CastViewRay(nw::RaycastHit& out) const;
  void Recognize(nw::GameObject* trans);
  void Recognition(Interactable* interactable);
  bool UnlockableNow(const Interactable& i);
  void StopAutoWalk();
  void StartAutoClick(bool fastMode, bool deselect);
  bool ShotHits(nw::GameObject& enemy);
  bool HandHoldsItem() const;
  void ReportNothingInFocus();
  nw::Routine AutoClick(bool FastMode, bool deselect);
  nw::Routine DropLockRoutine();
  nw::Routine PutBackRoutine();
  void SetWatchLayers(bool on);
  // Layers of the watched object and its direct children before it was taken, to give back.
  std::vector<std::pair<nw::Ref<nw::GameObject>, int>> watchLayers_;
  std::vector<nw::Ref<nw::Component>> hiddenHints_;
  InputMode inputMode_ = InputMode::Developer;
  bool returning_ = false;
  bool focusHeld_ = false;
};
