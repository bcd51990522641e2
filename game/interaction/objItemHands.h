/*
 * Declares a carried item that is an engine component with lifecycle and contact callbacks, an
 * interaction behaviour whose OnUse leads to Action, and a HandItem with its own Hide and Show.
 * Glides, fades and delayed steps are declared as routines that run over several frames, so their
 * progress is kept in members such as isLerping, isFading and the routine handles, which outlive a
 * single call.
 */
#pragma once
// A loose object the player carries in the hand (a bottle, a box): it glides into the hand,
// is presented at the lock it fits, turns see-through while it clips into walls, is thrown back
// into the world with physics, rides drawers it lands on, and counts down its uses.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/interaction/InteractionBehaviour.h"
#include "game/player/InteractionParts.h"

namespace nw {
// Forward declarations are enough because the class holds these types through nw::Ref, shared_ptr
// or references; code that calls their members must include the full headers.
class Animator;
class AudioSource;
class Collider;
class Renderer;
class Rigidbody;
struct AudioClip;
}  // namespace nw
class GhostLure;
class Hand;
class Interactable;

class objItemHands : public nw::Component, public InteractionBehaviour, public HandItem {
  NW_COMPONENT(objItemHands)
 public:
  static void Describe(nw::TypeBuilder<objItemHands>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;
  void OnCollisionEnter(const nw::Collision& collision) override;
  void OnCollisionExit(const nw::Collision& collision) override;

  BehaviourKind behaviourKind() const override { return BehaviourKind::ItemHands; }
  // The context is ignored, so a use ends in the same Action whatever it carries.
  void OnUse(const UseContext&) override { Action(); }

  void Action();
  void Pickup();
  void Drop(bool sfx);
  void Grab();
  void ExitGrab();
  bool Use();
  void UseUp();
  bool IsMoving();
  bool IsColliding();
  bool IsBusy();
  void Hide() override;
  void Show() override;
  void FadeOut(float alpha);
  void FadeIn();
  void SetAlpha(float aValue);

  // Both poses, hand and grab, store rotation as three angles, not a quaternion, which matches the
  // euler parameter of MoveTo.
  nw::Vec3 handPosition{0.0f};
  nw::Vec3 handRotation{0.0f};
  nw::Vec3 grabRotation{0.0f};
  nw::Vec3 grabPosition{0.0f};
  std::vector<nw::Ref<nw::Collider>> colliders;
  int collisionCount = 0;
  nw::Ref<nw::Rigidbody> rigidbody;
  nw::Ref<nw::Renderer> renderer;
  std::vector<nw::Ref<nw::Renderer>> renderers;
  nw::Ref<nw::Animator> animator;
  nw::Ref<nw::GameObject> originalParent;
  float lerpTime = 0.5f;
  bool isLerping = false;
  nw::Ref<Hand> hand;
  int useableCounter = 1;
  bool isFading = false;
  nw::RoutineHandle fadeRoutine, lerpLatencyRoutine, moveRoutine;
  nw::Ref<Interactable> interactable;
  bool OnPlatform = false;
  bool checkPlatform = true;
  nw::Ref<GhostLure> triggerGhost;
  bool playDropSFX = false;
  nw::Ref<nw::AudioSource> audSource;
  // Shared ownership keeps the clip alive while this item holds it, and const stops the item from
  // altering a clip others may use.
  std::shared_ptr<const nw::AudioClip> dropSFX;
  bool inHand = false;
  bool visible = true;
  bool grab = false;
  bool spent_ = false;

 private:
  void MoveTo(nw::Vec3 position, nw::Vec3 euler, float duration);
  // Position and angles are passed by value because a coroutine outlives the call that starts it;
  // reference parameters could dangle after the first suspension.
  nw::Routine MoveRoutine(nw::Vec3 position, nw::Vec3 euler, float duration);
  nw::Routine ReturnRoutine();
  nw::Routine FadeRoutine(float target);
  nw::Routine SpendRoutine();
  void Spend();
  void CrossFade(const char* state, float normalized);
  bool HasColor();
  void SetParent(nw::GameObject* parent);
  int worldLayer_ = 0;
  nw::Ref<nw::GameObject> ridden_;
};
