/*
 * Carries a collected item from the world into the tray and out again to a lock. Action hands the
 * item to the Inventory; Pickup takes a slot position, glides the item there and switches off its
 * physics. Grab lifts it out at its original scale, and ExitGrab sends it back to the position
 * Pickup stored, so Pickup has to come first. Use, on the last use, and UseUp go through Spend,
 * which ends with the object destroyed. Glides share moveRoutine and isLerping, fades share
 * fadeRoutine and isFading, and lerpLatencyRoutine holds a return that is still waiting.
 */
#include "game/interaction/objItemInventory.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/Inventory.h"

NW_REGISTER_COMPONENT(objItemInventory)

namespace {
nw::Quat Nlerp(const nw::Quat& a, nw::Quat b, float t) {
  // A quaternion and its negative are the same rotation, so a negative dot product, say -0.9,
  // means the blend would take the long way round; flipping b makes it 0.9 and the turn short.
  if (glm::dot(a, b) < 0) b = -b;
  t = nw::math::Clamp01(t);
  // A weighted sum of two unit quaternions is usually shorter than one, so it is normalised to
  // remain a valid rotation.
  return glm::normalize(a * (1 - t) + b * t);
}
// Every item lies in the row about this long on its largest side.
constexpr float kRowLength = 0.15f;
}  // namespace

void objItemInventory::Describe(nw::TypeBuilder<objItemInventory>& t) {
  t.Summary(
      "A small item the player collects into the tray (a key, a fuse); a lock whose `itemName` is this object's "
      "name takes it (its caption does not count).");
  t.Field("_CollisionCount", &objItemInventory::collisionCount)
      .Field("_lerpTime", &objItemInventory::lerpTime)
      .Field("_isLerping", &objItemInventory::isLerping)
      .Field("_targetPosition", &objItemInventory::targetPosition)
      .Field("_inInventory", &objItemInventory::inInventory)
      .Field("_originalScale", &objItemInventory::originalScale)
      .Field("_calculatedScale", &objItemInventory::calculatedScale)
      .Field("_InvPosition", &objItemInventory::invPosition)
      .Field("_InventoryRotation", &objItemInventory::inventoryRotation)
      .Means("its rotation lying in the tray, Euler degrees")
      .Field("_GrabPosition", &objItemInventory::grabPosition)
      .Means("where it floats in front of the view when presented at a lock")
      .Field("_GrabRotation", &objItemInventory::grabRotation)
      .Means("its rotation there, Euler degrees")
      .Field("_Scale", &objItemInventory::scale)
      .Means("its size in the tray, times the size the row gives it").Range(0, 100)
      .Field("_CalcInvPosition", &objItemInventory::calcInvPosition)
      .Field("_useableCounter", &objItemInventory::useableCounter)
      .Means("how many locks it opens before it is spent; 0 or less: never spent")
      .Field("_isFading", &objItemInventory::isFading)
      .Op("Action", &objItemInventory::Action)
      .Means("collects it into the tray")
      .Op("Grab", &objItemInventory::Grab)
      .Op("ExitGrab", &objItemInventory::ExitGrab)
      .Op("Use", &objItemInventory::Use)
      .Op("UseUp", &objItemInventory::UseUp)
      .Op("FadeIn", &objItemInventory::FadeIn)
      .Op("FadeOut", &objItemInventory::FadeOut)
      .Op("SetAlpha", &objItemInventory::SetAlpha)
      .Op("IsColliding", &objItemInventory::IsColliding)
      .Op("IsBusy", &objItemInventory::IsBusy)
      .Op("GetTargetPosition", &objItemInventory::GetTargetPosition)
      .Op("CalcInventoryScale", &objItemInventory::CalcInventoryScale)
      .Op("Drop", &objItemInventory::Drop);
}

void objItemInventory::Awake() {
  for (nw::Collider* c : gameObject().GetComponents<nw::Collider>()) colliders.emplace_back(c);
  rb = GetComponent<nw::Rigidbody>();
  for (auto* r : gameObject().GetComponentsInChildren<nw::MeshRenderer>(true)) meshRenderers.emplace_back(r);
  for (auto* r : gameObject().GetComponentsInChildren<nw::SpriteRenderer>(true))
    spriteRenderers.emplace_back(r);
  if (meshRenderers.empty()) nw::Log::Info(name() + " has no MeshRenderer to show in the inventory");
  // Remembered because the item leaves this parent while collected; Drop and SpendRoutine put it
  // back. For an object at the scene's root it stays null, and they pass a null parent.
  if (nw::Transform* p = transform().parent()) originalParent = &p->gameObject();
  interactable = gameObject().GetComponentInChildren<Interactable>(true);
  animator = GetComponentInChildren<nw::Animator>(true);
  // Both scales are taken before any glide can change the transform. The second one measures
  // meshRenderers, so that list must be filled by now.
  originalScale = transform().localScale();
  calculatedScale = CalcInventoryScale();
}

void objItemInventory::Start() {
  if (!inventory)
    if (nw::GameObject* player = scene().FindWithTag("Playr"))
      inventory = player->GetComponentInChildren<Inventory>(true);
}

// Finds the scale that makes the item's largest side fit the tray row. With a local scale of 1, a
// largest side of 0.3 and scale 1, the result is 0.15 / 0.3 = 0.5. It starts from the current
// local scale, so the answer belongs to the size the item has when this is called.
nw::Vec3 objItemInventory::CalcInventoryScale() {
  bool any = false;
  nw::Bounds box;
  for (auto& r : meshRenderers) {
    if (!r) continue;
    if (!any) box = r->bounds();
    else box.Encapsulate(r->bounds());
    any = true;
  }
  const nw::Vec3 s = box.size();
  // The largest side, ties included: a flat square note must not be scaled by its thickness.
  const float largest = std::max({s.x, s.y, s.z});
  // Without a renderer, or with a box of almost no size, the division would be meaningless, so the
  // present scale is returned and the scale field is not applied.
  if (!any || largest <= 1e-6f) return transform().localScale();
  return transform().localScale() * (kRowLength / largest) * scale;
}

void objItemInventory::Action() {
  // Looks for the inventory again in case the player was not there at start-up; once it is found,
  // Start does nothing more.
  Start();
  if (inInventory || spent_ || !inventory) return;
  inventory->AddItem(this);
  inInventory = true;
}

void objItemInventory::Pickup(nw::Vec3 toPosition) {
  // Only the x of the slot is used; height and depth come from the item itself. With invPosition.x
  // 0.02 and a slot at 0.3, the item rests at 0.32. The sum is stored because ReturnRoutine glides
  // back to it.
  calcInvPosition = nw::Vec3(invPosition.x + toPosition.x, invPosition.y, invPosition.z);
  MoveTo(calcInvPosition, inventoryRotation, calculatedScale);
  if (interactable) interactable->DestroyIcon();
  // With colliders off and the body kinematic, the item in the tray neither bumps into things nor
  // falls out of its glide.
  for (auto& c : colliders)
    if (c) c->SetEnabled(false);
  if (rb) rb->SetIsKinematic(true);
}

void objItemInventory::MoveTo(nw::Vec3 position, nw::Vec3 euler, nw::Vec3 targetScale) {
  // Cancels a return that is still waiting as well as the current glide; otherwise the old return
  // would wake up later and pull the item away from its new goal.
  StopRoutine(lerpLatencyRoutine);
  StopRoutine(moveRoutine);
  moveRoutine = StartRoutine(MoveRoutine(position, euler, targetScale, lerpTime));
}

nw::Routine objItemInventory::MoveRoutine(nw::Vec3 position, nw::Vec3 euler, nw::Vec3 targetScale,
                                          float duration) {
  isLerping = true;
  targetPosition = position;
  const nw::Vec3 startPos = transform().localPosition();
  const nw::Quat startRot = transform().localRotation();
  const nw::Vec3 startScale = transform().localScale();
  const nw::Quat targetRot = nw::math::Euler(euler);
  double elapsed = 0;
  // A duration of zero or less skips the loop, so nothing is divided by zero and the item lands at
  // once.
  while (elapsed < duration) {
    const float f = static_cast<float>(elapsed / duration);
    transform().SetLocalPositionAndRotation(nw::math::Lerp(startPos, position, f),
                                            Nlerp(startRot, targetRot, f));
    transform().SetLocalScale(nw::math::Lerp(startScale, targetScale, f));
    elapsed += engine().time().fixedDeltaTime;
    co_await nw::NextFrame();
  }
  // The last fraction in the loop is below 1, so the exact pose and scale are set here.
  transform().SetLocalPositionAndRotation(position, targetRot);
  transform().SetLocalScale(targetScale);
  isLerping = false;
  co_await nw::NextFrame();
}

void objItemInventory::Grab() {
  nw::Vec3 centre(0.0f);
  // The tray's own sideways offset is cancelled, so an item parented to it floats centred wherever
  // the row stands: a tray at x 0.2 gives -0.2. grabPosition is then added on top.
  if (inventory) centre = nw::Vec3(-inventory->transform().localPosition().x, 0, 0.4f);
  MoveTo(centre + grabPosition, grabRotation, originalScale);
  FadeIn();
  if (animator) animator->CrossFade("GrabIdle", 0.1f);
}

void objItemInventory::ExitGrab(bool fadeOut) {
  // A repeated call restarts the 0.3 s delay instead of queueing a second return.
  StopRoutine(lerpLatencyRoutine);
  lerpLatencyRoutine = StartRoutine(ReturnRoutine(fadeOut));
}

nw::Routine objItemInventory::ReturnRoutine(bool fadeOut) {
  co_await nw::Wait(0.3);
  if (animator && !animator->currentClipName().empty()) {
    // The test also passes when the animator has gone, so the routine cannot wait forever on a
    // lost component.
    auto useOver = nw::Until([this] { return !animator || animator->currentClipName() != "Use"; });
    co_await useOver;
  }
  // MoveTo cannot be used here: it stops lerpLatencyRoutine, which is the routine now running. Its
  // other steps are therefore written out.
  StopRoutine(moveRoutine);
  moveRoutine = StartRoutine(MoveRoutine(calcInvPosition, inventoryRotation, calculatedScale, lerpTime));
  // The tray is asked after the waiting, so the choice follows its state at the return and not at
  // the call to ExitGrab.
  if (fadeOut && inventory && !inventory->CheckFadeStatus()) FadeOut();
}

// Tells the caller whether the item can be used again. A counter of 3 returns true, true, then
// false as the third use spends it; zero or less returns true without counting.
bool objItemInventory::Use() {
  if (animator) animator->Play("Use");
  if (useableCounter <= 0) return true;
  if (useableCounter == 1) {
    Spend();
    return false;
  }
  --useableCounter;
  return true;
}

void objItemInventory::UseUp() {
  if (animator) animator->Play("Use");
  Spend();
}

void objItemInventory::Spend() {
  // Keeps a second use, while the item is still animating or fading, from starting another
  // destruction. Action checks the same flag, so a spent item cannot be collected again.
  if (spent_) return;
  spent_ = true;
  StopRoutine(lerpLatencyRoutine);
  StartRoutine(SpendRoutine());
}

nw::Routine objItemInventory::SpendRoutine() {
  transform().SetParent(originalParent ? &originalParent->transform() : nullptr, true);
  for (auto& c : colliders)
    if (c) c->SetEnabled(false);
  // The pause gives the animator time to enter the \"Use\" clip; tested at once, the name might
  // still be the old one and the wait below would end too early.
  co_await nw::Wait(0.2);
  if (animator) {
    auto useOver = nw::Until([this] { return !animator || animator->currentClipName() != "Use"; });
    co_await useOver;
  }
  // When the material has no colour to fade, no routine starts, isFading stays false and the
  // object is destroyed without a fade.
  FadeOut();
  auto faded = nw::Until([this] { return !isFading; });
  co_await faded;
  scene().Destroy(&gameObject());
}

// Judges by the first mesh renderer alone, so an item whose first material lacks _Color does not
// fade, whatever its other parts use.
bool objItemInventory::HasColor() {
  if (meshRenderers.empty() || !meshRenderers.front()) return false;
  auto m = meshRenderers.front()->sharedMaterial();
  return m && m->HasProperty("_Color");
}

void objItemInventory::FadeIn() {
  // Two fades running together would overwrite each other's alpha. The new one starts from the
  // alpha reached so far, so reversing midway does not jump.
  StopRoutine(fadeRoutine);
  if (HasColor()) fadeRoutine = StartRoutine(FadeRoutine(1));
}

void objItemInventory::FadeOut() {
  StopRoutine(fadeRoutine);
  if (HasColor()) fadeRoutine = StartRoutine(FadeRoutine(0));
}

nw::Routine objItemInventory::FadeRoutine(float target) {
  isFading = true;
  const float from = meshRenderers.front() ? meshRenderers.front()->material()->GetColor("_Color").a : target;
  double t = 0;
  for (;;) {
    // Here t is the share of half a second that has passed: after 0.1 s it is 0.2, and a fade from
    // 1 to 0 stands at 0.8. Within 0.01 of the target the value snaps to it, so a fade that starts
    // at its target ends without waiting a frame.
    float alpha = nw::math::Lerp(from, target, static_cast<float>(t));
    const bool arrived = std::fabs(alpha - target) <= 0.01f;
    if (arrived) alpha = target;
    SetAlpha(alpha);
    if (arrived) break;
    co_await nw::NextFrame();
    t += engine().time().deltaTime / 0.5;
    if (t >= 1) break;
  }
  isFading = false;
}

void objItemInventory::SetAlpha(float aValue) {
  for (auto& r : meshRenderers) {
    if (!r) continue;
    auto m = r->material();
    if (!m) continue;
    nw::Color c = m->GetColor("_Color");
    c.a = aValue;
    m->SetColor("_Color", c);
  }
  for (auto& s : spriteRenderers)
    if (s) s->color.a = aValue;
}

void objItemInventory::OnTriggerEnter(nw::Collider& other) {
  const nw::GameObject& g = other.gameObject();
  // These tags are not counted as obstacles. OnTriggerExit must skip the same ones, or the count
  // would drift; its test for a positive count keeps it from going negative. Touching two walls
  // and leaving one goes from 2 to 1, so IsColliding stays true.
  if (!g.CompareTag("AvCollider") && !g.CompareTag("Playr") && !g.CompareTag("InteractionHint"))
    ++collisionCount;
}

void objItemInventory::OnTriggerExit(nw::Collider& other) {
  const nw::GameObject& g = other.gameObject();
  if (!g.CompareTag("AvCollider") && !g.CompareTag("Playr") && !g.CompareTag("InteractionHint") &&
      collisionCount > 0)
    --collisionCount;
}

bool objItemInventory::IsColliding() { return collisionCount > 0; }
bool objItemInventory::IsBusy() { return isLerping; }
nw::Vec3 objItemInventory::GetTargetPosition() { return targetPosition; }

void objItemInventory::Drop() {
  StopRoutine(lerpLatencyRoutine);
  StopRoutine(moveRoutine);
  // A glide stopped midway never reaches the line that clears this flag, and IsBusy would go on
  // reporting true.
  isLerping = false;
  transform().SetParent(originalParent ? &originalParent->transform() : nullptr, true);
  // Undoes the physics changes of Pickup, so the item can collide and move again.
  for (auto& c : colliders)
    if (c) c->SetEnabled(true);
  if (rb) rb->SetIsKinematic(false);
  inInventory = false;
}
