#pragma once
// A small item the player collects into the tray (a key, a fuse): it shrinks to the row's size,
// glides into its slot, lifts out and grows back when presented at the lock it fits, fades with
// the tray, and counts down its uses until it is spent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/interaction/InteractionBehaviour.h"

namespace nw {
class Animator;
class Collider;
class MeshRenderer;
class Rigidbody;
class SpriteRenderer;
}  // namespace nw
class Interactable;
class Inventory;

class objItemInventory : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objItemInventory)
 public:
  static void Describe(nw::TypeBuilder<objItemInventory>& t);

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  BehaviourKind behaviourKind() const override { return BehaviourKind::ItemInventory; }
  void OnUse(const UseContext&) override { Action(); }

  void Action();
  void Pickup(nw::Vec3 toPosition);
  void Grab();
  void ExitGrab(bool fadeOut);
  bool Use();
  void UseUp();
  void FadeIn();
  void FadeOut();
  void SetAlpha(float aValue);
  bool IsColliding();
  bool IsBusy();
  nw::Vec3 GetTargetPosition();
  nw::Vec3 CalcInventoryScale();
  void Drop();
  bool spent() const { return spent_; }

  std::vector<nw::Ref<nw::Collider>> colliders;
  nw::Ref<nw::Rigidbody> rb;
  int collisionCount = 0;
  std::vector<nw::Ref<nw::MeshRenderer>> meshRenderers;
  std::vector<nw::Ref<nw::SpriteRenderer>> spriteRenderers;
  nw::Ref<nw::GameObject> originalParent;
  float lerpTime = 0.5f;
  bool isLerping = false;
  nw::Vec3 targetPosition{0.0f};
  nw::Ref<Inventory> inventory;
  nw::Ref<Interactable> interactable;
  bool inInventory = false;
  nw::Vec3 originalScale{1.0f};
  nw::Vec3 calculatedScale{1.0f};
  nw::RoutineHandle fadeRoutine;
  nw::Vec3 invPosition{0.0f};
  nw::Vec3 inventoryRotation{0.0f};
  nw::Vec3 grabPosition{0.0f};
  nw::Vec3 grabRotation{0.0f};
  float scale = 1;
  nw::Vec3 calcInvPosition{0.0f};
  int useableCounter = 1;
  bool isFading = false;
  nw::Ref<nw::Animator> animator;
  nw::RoutineHandle lerpLatencyRoutine, moveRoutine;

 private:
  void MoveTo(nw::Vec3 position, nw::Vec3 euler, nw::Vec3 targetScale);
  nw::Routine MoveRoutine(nw::Vec3 position, nw::Vec3 euler, nw::Vec3 targetScale, float duration);
  nw::Routine ReturnRoutine(bool fadeOut);
  nw::Routine FadeRoutine(float target);
  nw::Routine SpendRoutine();
  void Spend();
  bool HasColor();
  bool spent_ = false;
};
