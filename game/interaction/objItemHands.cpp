/*
 * Moves a loose object between the world and the player's hand. Action offers it to the Hand,
 * Pickup turns it kinematic with trigger colliders, and Drop undoes that and throws it. Poses are
 * eased by one move routine and transparency by one fade routine, each restarted when a new target
 * comes in. While held, trigger overlaps are counted so that Update can fade the item where it
 * pokes into the world; once dropped, collisions decide whether it rides on a drawer. Spending it
 * ends in a routine that destroys the object.
 */
#include "game/interaction/objItemHands.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/interaction/GhostLure.h"
#include "game/interaction/Hand.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objDrawer.h"

NW_REGISTER_COMPONENT(objItemHands)

namespace {
// Blends the components and rescales to unit length, because the blend itself comes out shorter:
// halfway between two rotations 90 degrees apart its length is about 0.92. A quaternion and its
// negative are the same rotation, so `b` is negated when the dot product is negative to turn the
// shorter way round.
nw::Quat Nlerp(const nw::Quat& a, nw::Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  t = nw::math::Clamp01(t);
  return glm::normalize(a * (1 - t) + b * t);
}
// Enter and exit both filter through this test, which keeps collisionCount balanced. Triggers, the
// player and hint volumes must not make a carried item fade.
bool CountsAsWorld(const nw::Collider& other) {
  const nw::GameObject& g = other.gameObject();
  return !other.isTrigger() && !g.CompareTag("AvCollider") && !g.CompareTag("Playr") &&
         !g.CompareTag("InteractionHint");
}
}  // namespace

void objItemHands::Describe(nw::TypeBuilder<objItemHands>& t) {
  t.Summary(
      "A loose object carried in the hand (a bottle, a box): presented at the lock whose `itemName` is its "
      "object's name, thrown back into the world with physics.");
  t.Field("_HandPosition", &objItemHands::handPosition)
      .Means("where it sits in the hand")
      .Field("_HandRotation", &objItemHands::handRotation)
      .Means("its rotation in the hand, Euler degrees")
      .Field("_GrabRotation", &objItemHands::grabRotation)
      .Means("its rotation there, Euler degrees")
      .Field("_GrabPosition", &objItemHands::grabPosition)
      .Means("where it floats when presented at a lock")
      .Field("_CollisionCount", &objItemHands::collisionCount)
      .Field("_lerpTime", &objItemHands::lerpTime)
      .Field("_isLerping", &objItemHands::isLerping)
      .Field("_useableCounter", &objItemHands::useableCounter)
      .Means("how many locks it opens before it is spent; 0 or less: never spent")
      .Field("_isFading", &objItemHands::isFading)
      .Field("OnPlatform", &objItemHands::OnPlatform)
      .Field("_CheckPlatform", &objItemHands::checkPlatform)
      .Field("_PlayDropSFX", &objItemHands::playDropSFX)
      .Means("plays _DropSFX when it lands")
      .Field("_DropSFX", &objItemHands::dropSFX)
      .Means("the sound of it landing")
      .Field("_inHand", &objItemHands::inHand)
      .Field("_visible", &objItemHands::visible)
      .Field("_grab", &objItemHands::grab)
      .Op("Action", &objItemHands::Action)
      .Means("picks it up into the hand")
      .Op("Pickup", &objItemHands::Pickup)
      .Op("Drop", &objItemHands::Drop)
      .Op("Grab", &objItemHands::Grab)
      .Op("ExitGrab", &objItemHands::ExitGrab)
      .Op("Use", &objItemHands::Use)
      .Op("UseUp", &objItemHands::UseUp)
      .Op("IsMoving", &objItemHands::IsMoving)
      .Op("IsColliding", &objItemHands::IsColliding)
      .Op("IsBusy", &objItemHands::IsBusy)
      .Op("Hide", &objItemHands::Hide)
      .Op("Show", &objItemHands::Show)
      .Op("FadeOut", &objItemHands::FadeOut)
      .Op("FadeIn", &objItemHands::FadeIn)
      .Op("SetAlpha", &objItemHands::SetAlpha);
}

void objItemHands::Awake() {
  // The item sits on its world layer while it lies about (so the view ray can find it) and on
  // the hand-item layer while it is carried.
  worldLayer_ = gameObject().layer();
  // Takes the colliders on this object alone, whereas the renderers below include those of
  // inactive children.
  for (nw::Collider* c : gameObject().GetComponents<nw::Collider>()) colliders.emplace_back(c);
  rigidbody = GetComponent<nw::Rigidbody>();
  if (!rigidbody) rigidbody = gameObject().AddComponent<nw::Rigidbody>();
  // Continuous detection keeps a fast throw from passing through thin geometry between two physics
  // steps.
  if (rigidbody) rigidbody->SetCollisionDetectionMode(nw::CollisionDetectionMode::ContinuousSpeculative);

  renderer = GetComponent<nw::Renderer>();
  if (!renderer) renderer = GetComponentInChildren<nw::Renderer>(true);
  for (nw::Renderer* r : gameObject().GetComponentsInChildren<nw::Renderer>(true))
    renderers.emplace_back(r);
  animator = GetComponentInChildren<nw::Animator>(true);
  interactable = gameObject().GetComponentInChildren<Interactable>(true);
  triggerGhost = GetComponent<GhostLure>();

  // Drop and SpendRoutine put the item back under this parent; left empty, it goes to no parent at
  // all.
  if (nw::Transform* p = transform().parent()) originalParent = &p->gameObject();
  audSource = GetComponent<nw::AudioSource>();
  if (!audSource) {
    audSource = gameObject().AddComponent<nw::AudioSource>();
    if (audSource) audSource->SetPlayOnAwake(false);
  }
}

void objItemHands::Start() {
  if (!hand)
    if (nw::GameObject* player = scene().FindWithTag("Playr"))
      hand = player->GetComponentInChildren<Hand>(true);
}

void objItemHands::Action() {
  // Looks for the hand again in case the player was not in the scene when Start first ran; a hand
  // already found is kept.
  Start();
  if (hand && !spent_) hand->NewItem(this);
}

void objItemHands::SetParent(nw::GameObject* parent) {
  transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

void objItemHands::CrossFade(const char* state, float normalized) {
  if (animator) animator->CrossFade(state, normalized);
}

void objItemHands::Pickup() {
  inHand = true;
  // Ends any ride on a drawer. With OnPlatform still set, a late OnCollisionExit would pull the
  // item out of the hand and back to originalParent.
  OnPlatform = false;
  checkPlatform = false;
  ridden_.reset();
  gameObject().SetLayer(nw::layers::kHandItem);
  if (rigidbody) {
    rigidbody->SetIsKinematic(true);
    rigidbody->SetVelocity(nw::Vec3(0.0f));
  }
  if (interactable) interactable->DestroyIcon();
  CrossFade("GrabIdle", 0.3f);
  // As triggers the colliders no longer push things about, but they still report the overlaps that
  // collisionCount needs.
  for (auto& c : colliders)
    if (c) c->SetIsTrigger(true);
  MoveTo(handPosition, handRotation, lerpTime);
}

void objItemHands::MoveTo(nw::Vec3 position, nw::Vec3 euler, float duration) {
  // Cancels a return that ExitGrab has scheduled, which would otherwise override this newer move
  // when its delay runs out.
  StopRoutine(lerpLatencyRoutine);
  StopRoutine(moveRoutine);
  isLerping = true;
  moveRoutine = StartRoutine(MoveRoutine(position, euler, duration));
}

// Advances by one physics step per rendered frame, so a move lasts a fixed number of frames.
nw::Routine objItemHands::MoveRoutine(nw::Vec3 position, nw::Vec3 euler, float duration) {
  const nw::Vec3 startPos = transform().localPosition();
  const nw::Quat startRot = transform().localRotation();
  const nw::Quat targetRot = nw::math::Euler(euler);
  double elapsed = 0;
  // With a physics step of 0.02 and a duration of 0.2 this takes about ten frames, whatever the
  // frame rate. A duration of zero skips the loop, and with it the division, and the item jumps
  // straight to the target.
  while (elapsed < duration) {
    const float f = static_cast<float>(elapsed / duration);
    transform().SetLocalPositionAndRotation(nw::math::Lerp(startPos, position, f),
                                            Nlerp(startRot, targetRot, f));
    elapsed += engine().time().fixedDeltaTime;
    co_await nw::NextFrame();
  }
  // The last blend inside the loop stays below 1, so the exact target is set here.
  transform().SetLocalPositionAndRotation(position, targetRot);
  isLerping = false;
}

void objItemHands::Grab() {
  // grabPosition is an offset from the hand pose, not a position of its own: handPosition (0.2,
  // -0.2, 0.5) with grabPosition (0, 0.1, 0.3) presents the item at (0.2, -0.1, 0.9).
  MoveTo(handPosition + nw::Vec3(0, 0, 0.1f) + grabPosition, grabRotation, lerpTime);
  grab = true;
}

void objItemHands::ExitGrab() {
  StopRoutine(lerpLatencyRoutine);
  lerpLatencyRoutine = StartRoutine(ReturnRoutine());
  // Cleared at once, although the item stays at the lock until the delay is over; from here on
  // Update may fade it again.
  grab = false;
}

nw::Routine objItemHands::ReturnRoutine() {
  co_await nw::Wait(0.9);
  // MoveTo stops the pending return (this routine); start the move without stopping ourselves.
  StopRoutine(moveRoutine);
  // MoveTo normally sets this. Until now IsBusy did not count the waiting time as a move.
  isLerping = true;
  moveRoutine = StartRoutine(MoveRoutine(handPosition, handRotation, lerpTime));
}

// Returns whether the item can be used again. With useableCounter 2 the first use lowers it to 1
// and returns true; the second spends the item and returns false. A counter of 0 or less never
// changes and always returns true.
bool objItemHands::Use() {
  CrossFade("Use", 0.01f);
  if (useableCounter <= 0) return true;
  if (useableCounter == 1) {
    Spend();
    return false;
  }
  --useableCounter;
  return true;
}

void objItemHands::UseUp() {
  CrossFade("Use", 0.01f);
  Spend();
}

void objItemHands::Spend() {
  // The counter stays at 1 after the last use, so a further Use gets here again; the guard keeps a
  // second SpendRoutine from starting.
  if (spent_) return;
  spent_ = true;
  // Takes the item out of Update's hands, whose fades would otherwise replace the final fade-out.
  inHand = false;
  grab = false;
  StopRoutine(lerpLatencyRoutine);
  StartRoutine(SpendRoutine());
}

nw::Routine objItemHands::SpendRoutine() {
  SetParent(originalParent.get());
  for (auto& c : colliders)
    if (c) c->SetEnabled(false);
  // Gives the cross-fade to "Use" time to begin. Polled straight away, the clip name could still
  // be the previous one and the wait below would end too early.
  co_await nw::Wait(0.2);
  if (animator) {
    auto useOver = nw::Until([this] { return !animator || animator->currentClipName() != "Use"; });
    co_await useOver;
  }
  if (HasColor()) {
    FadeOut(0);
  } else {
    Hide();
  }
  // FadeRoutine clears isFading when it runs to its end, so the object is destroyed after it has
  // faded.
  auto faded = nw::Until([this] { return !isFading; });
  co_await faded;
  scene().Destroy(&gameObject());
}

void objItemHands::Drop(bool /*sfx*/) {
  StopRoutine(lerpLatencyRoutine);
  SetParent(originalParent.get());
  StopRoutine(moveRoutine);
  isLerping = false;
  gameObject().SetLayer(worldLayer_);

  if (rigidbody) {
    // Must come before the force and torque, which a kinematic body ignores.
    rigidbody->SetIsKinematic(false);
    rigidbody->SetVelocity(nw::Vec3(0.0f));
    nw::Random& rnd = engine().random();
    const nw::Camera* cam = nw::Camera::main(engine());
    // Throws along the view; without a main camera the item's own forward serves.
    const nw::Vec3 forward = cam ? cam->transform().forward() : transform().forward();
    rigidbody->AddForce(forward * static_cast<float>(rnd.Range(20, 29)));
    rigidbody->AddRelativeTorque(nw::Vec3(static_cast<float>(rnd.Range(-50, 49)),
                                           static_cast<float>(rnd.Range(-20, 19)),
                                           static_cast<float>(rnd.Range(30, 79))));
  }
  if (interactable) interactable->GenerateIcon(false);
  CrossFade("Idle", 0.3f);
  for (auto& c : colliders)
    if (c) c->SetIsTrigger(false);
  // The overlaps counted while held were trigger overlaps; they end with the triggers.
  collisionCount = 0;
  // Lets the next contact with a drawer take the item along; Pickup turns this off again.
  checkPlatform = true;
  if (triggerGhost) triggerGhost->TriggerGhostPosition();
  inHand = false;
  grab = false;
  // Arms the landing sound for one collision; OnCollisionEnter disarms it, so later bounces stay
  // silent.
  playDropSFX = true;
  // The item may have been faded while it poked into something. Update ignores it once it is out
  // of the hand, so its alpha has to be restored here.
  if (!visible) {
    visible = true;
    FadeIn();
  }
}

void objItemHands::Update() {
  if (!inHand) return;
  // An item presented at a lock stays fully visible even when it overlaps something. The `visible`
  // flag makes a fade start only when the situation changes, not anew each frame.
  if (collisionCount > 0 && !grab) {
    if (visible) {
      visible = false;
      FadeOut(0.1f);
    }
  } else if (!visible) {
    visible = true;
    FadeIn();
  }
}

void objItemHands::OnTriggerEnter(nw::Collider& other) {
  if (CountsAsWorld(other)) ++collisionCount;
}

void objItemHands::OnTriggerExit(nw::Collider& other) {
  // Drop resets the count to zero, so an exit reported afterwards must not push it below.
  if (CountsAsWorld(other) && collisionCount > 0) --collisionCount;
}

void objItemHands::OnCollisionEnter(const nw::Collision& collision) {
  nw::GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("Interactable") && checkPlatform && !OnPlatform) {
    // The object touched must be a direct child of the one carrying the objDrawer, as a drawer's
    // moving part is.
    nw::GameObject* parent = other->parent();
    if (parent && parent->GetComponent<objDrawer>()) {
      OnPlatform = true;
      // Remembers the parent from before the ride, so that OnCollisionExit can put the item back
      // there.
      if (nw::Transform* p = transform().parent()) originalParent = &p->gameObject();
      else originalParent.reset();
      ridden_ = other;
      SetParent(other);
    }
  }
  if (playDropSFX && !other->CompareTag("Playr")) {
    playDropSFX = false;
    if (dropSFX && audSource) audSource->PlayOneShot(dropSFX);
  }
}

void objItemHands::OnCollisionExit(const nw::Collision& collision) {
  // Losing contact with something other than the ridden part does not end the ride.
  if (!OnPlatform || collision.gameObject != ridden_.get()) return;
  OnPlatform = false;
  ridden_.reset();
  SetParent(originalParent.get());
}

bool objItemHands::IsMoving() {
  if (!rigidbody) return false;
  const nw::Vec3 v = rigidbody->velocity();
  // Compares the sum of the components, not the speed: (0.004, 0.004, 0.004) adds up to 0.012 and
  // counts as moving, though its length is about 0.007.
  return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) > 0.01f;
}

bool objItemHands::IsColliding() { return collisionCount > 0; }
bool objItemHands::IsBusy() { return isLerping; }

// Switches rendering off without touching `visible` or the alpha, so Update does not undo it; Show
// is the counterpart.
void objItemHands::Hide() {
  if (renderer) renderer->SetEnabled(false);
  for (auto& r : renderers)
    if (r) r->SetEnabled(false);
}

void objItemHands::Show() {
  if (renderer) renderer->SetEnabled(true);
  for (auto& r : renderers)
    if (r) r->SetEnabled(true);
}

// Guards the "_Color" access in the fades and SetAlpha. Only the main renderer is tested and
// faded, not the others in the list.
bool objItemHands::HasColor() {
  return renderer && renderer->sharedMaterial() && renderer->sharedMaterial()->HasProperty("_Color");
}

void objItemHands::FadeOut(float alpha) {
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(FadeRoutine(alpha));
}

void objItemHands::FadeIn() {
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(FadeRoutine(1));
}

nw::Routine objItemHands::FadeRoutine(float target) {
  if (!HasColor()) {
    isFading = false;
    co_await nw::NextFrame();
    co_return;
  }
  isFading = true;
  double t = 0;
  for (;;) {
    if (!renderer) break;
    auto material = renderer->material();
    nw::Color c = material->GetColor("_Color");
    // Blends from the alpha already reached while t itself grows to 1 over half a second, so the
    // fade gathers pace. From 1 towards 0.1 in frames of 0.05 seconds, t = 0.1 gives 0.91 and t =
    // 0.2 gives 0.748.
    c.a = nw::math::Lerp(c.a, target, static_cast<float>(t));
    material->SetColor("_Color", c);
    if (std::fabs(c.a - target) <= 0.01f) break;
    co_await nw::NextFrame();
    t += engine().time().deltaTime / 0.5;
    if (t >= 1) break;
  }
  isFading = false;
}

// Sets the alpha at once but does not stop a running fade, which carries on from the new value in
// its next pass.
void objItemHands::SetAlpha(float aValue) {
  if (!HasColor()) return;
  auto material = renderer->material();
  nw::Color c = material->GetColor("_Color");
  c.a = aValue;
  material->SetColor("_Color", c);
}
