/*
 * Keeps a single reference to the held item: NewItem fills it, and DropItem or UseItem clears it.
 * Grabbing, hiding, showing and using are passed on to that item, so with an empty hand these
 * calls do nothing. The rig's place is eased towards `targetPosition` in FixedUpdate; the class
 * sets that target itself in Start alone, so showing the hand is up to whoever changes it. The gun
 * is separate from the held item and is looked up in the player's hierarchy.
 */
#include "game/interaction/Hand.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/interaction/Firearm.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/ShotTarget.h"
#include "game/interaction/objItemHands.h"

NW_REGISTER_COMPONENT(Hand)

namespace {
// The slot may sit below the animated part of the rig, so that held items follow its gestures.
nw::GameObject* FindSlot(const nw::Transform& t) {
  // Searches depth first: a child is tested, then everything below it, then its next sibling. The
  // first object named exactly "Slot" wins.
  for (const nw::Transform* child : t.children()) {
    if (child->gameObject().name() == "Slot") return &child->gameObject();
    if (nw::GameObject* deeper = FindSlot(*child)) return deeper;
  }
  return nullptr;
}
}  // namespace

void Hand::Describe(nw::TypeBuilder<Hand>& t) {
  t.Summary(
      "The player's hand rig: holds at most one loose object in its child \"Slot\", presents it at the lock it "
      "fits and plays the hand's animation states.");
  t.Field("_Animator", &Hand::animator)
      .Field("_OriginalPosition", &Hand::originalPosition)
      .Field("_HiddenPosition", &Hand::hiddenPosition)
      .Field("_TargetPosition", &Hand::targetPosition)
      .Field("speed", &Hand::speed)
      .Field("_handSlot", &Hand::handSlot)
      .Field("_itemInHand", &Hand::itemInHand)
      .Field("_layers", &Hand::layers)
      .Op("DropItem", &Hand::DropItem)
      .Op("CheckForItem", &Hand::CheckForItem)
      .Op("CheckForItemName", &Hand::CheckForItemName)
      .Op("GrabItem", &Hand::GrabItem)
      .Op("ExitGrabItem", &Hand::ExitGrabItem)
      .Op("UseItem", &Hand::UseItem)
      .Op("CheckForGun", &Hand::CheckForGun)
      .Op("Shoot", &Hand::Shoot)
      .Op("AimEnemy", &Hand::AimEnemy)
      .Op("GetItemIconNumber", &Hand::GetItemIconNumber)
      .Op("Hide", &Hand::Hide)
      .Op("Show", &Hand::Show)
      .Op("Animation_Hold", &Hand::Animation_Hold)
      .Op("Animation_Push", &Hand::Animation_Push)
      .Op("Animation_Grab", &Hand::Animation_Grab)
      .Op("Animation_Look", &Hand::Animation_Look)
      .Op("Animation_Show", &Hand::Animation_Show)
      .Op("Animation_Press", &Hand::Animation_Press)
      .Op("Animation_Idle", &Hand::Animation_Idle)
      .Op("Animation_Reload", &Hand::Animation_Reload)
      .Op("Animation_Shoot", &Hand::Animation_Shoot);
}

void Hand::Start() {
  if (!animator) animator = GetComponentInChildren<nw::Animator>(true);
  // The rest position must be read before the rig is moved to its hidden place. From (0.2, -0.3,
  // 0.5) the hidden position becomes (0.2, -0.45, 0.4). The three positions and `layers` are
  // overwritten here, while an animator or slot set beforehand is kept.
  originalPosition = transform().localPosition();
  hiddenPosition = originalPosition + nw::Vec3(0, -0.15f, -0.1f);
  targetPosition = hiddenPosition;
  transform().SetLocalPosition(targetPosition);
  if (!handSlot) handSlot = FindSlot(transform());
  layers = nw::layers::GetMask({"Default", "CopiedLightmap"});
}

// Covers a fixed share of the remaining distance per step, so the hand starts fast and settles
// softly. With a 0.02 s step and speed 9 the share is 0.18: a gap of 0.15 shrinks to 0.123, then
// to about 0.101.
void Hand::FixedUpdate() {
  const float t = static_cast<float>(engine().time().fixedDeltaTime) * speed;
  transform().SetLocalPosition(nw::math::Lerp(transform().localPosition(), targetPosition, t));
}

objItemHands* Hand::held() const { return itemInHand.get(); }

// Ignores null and an item that is still lerping. A held item is dropped silently first, and if
// that is refused the new one is not taken.
void Hand::NewItem(objItemHands* item) {
  if (!item || item->isLerping) return;
  if (held() && !DropItem(false)) return;  // the held item cannot be let go: nothing changes
  if (held()) return;
  itemInHand = item;
  nw::Transform* slot = handSlot ? &handSlot->transform() : &transform();
  // The item keeps its world pose when it changes parent. Pickup comes last, when the item already
  // sits under the slot and held() returns it.
  item->transform().SetParent(slot, true);
  item->Pickup();
}

// Letting go needs a floor within 20 units below the item, on `layers`, and an item that is not
// colliding. False means either an empty hand or a refusal, so NewItem asks held() first. Without
// a physics world nothing can be dropped.
bool Hand::DropItem(bool sfx) {
  objItemHands* item = held();
  if (!item) return false;
  auto* physics = nw::PhysicsWorld::Of(engine());
  nw::RaycastHit hit;
  const bool floor = physics && physics->Raycast(item->transform().position(), -nw::math::kUp, hit,
                                                 20.0f, layers);
  if (!floor || item->IsColliding()) return false;
  item->Drop(sfx);
  itemInHand.reset();
  return true;
}

bool Hand::CheckForItem() { return held() != nullptr; }

bool Hand::CheckForItemName(std::string itemname) {
  return held() && held()->name() == itemname;
}

void Hand::GrabItem(std::string name) {
  if (CheckForItemName(name)) held()->Grab();
}

void Hand::ExitGrabItem() {
  if (held()) held()->ExitGrab();
}

// The name is ignored: whatever is held gets used, so callers should check it with
// CheckForItemName first. The hand is emptied after UseUp, and also when Use returns false.
void Hand::UseItem(std::string /*_name*/, bool useUp) {
  objItemHands* item = held();
  if (!item) return;
  if (useUp) {
    item->UseUp();
    itemInHand.reset();
  } else if (!item->Use()) {
    itemInHand.reset();
  }
}

// The gun lives in the player's hierarchy and is drawn or put away by its own calls.
Firearm* Hand::firearm() {
  // The search starts at the root and includes switched-off objects, so a gun that is put away is
  // found too. The result is kept; while it is null the search is repeated on each call.
  if (!firearm_) firearm_ = transform().root()->gameObject().GetComponentInChildren<Firearm>(true);
  return firearm_.get();
}

bool Hand::CheckForGun() { return firearm() && firearm()->IsDrawn(); }

// Hits only with a drawn gun that actually fires (ammunition, cooldown).
bool Hand::Shoot(nw::Ref<nw::GameObject> enemy) {
  if (!CheckForGun()) return false;
  // The target may sit on a parent of the object that was hit. A null enemy still lets the gun
  // fire, with no aimed target.
  ShotTarget* aimed = enemy ? enemy->GetComponentInParent<ShotTarget>(true) : nullptr;
  return firearm()->Shoot(aimed);
}

void Hand::AimEnemy() {
  if (held()) Animation_Hold();
}

// None covers both an empty hand and a held item without an interactable.
ActionIcon Hand::GetItemIconNumber() {
  objItemHands* item = held();
  if (!item || !item->interactable) return ActionIcon::None;
  return item->interactable->iconNumber;
}

void Hand::Hide() {
  if (held()) held()->Hide();
}

void Hand::Show() {
  if (held()) held()->Show();
}

void Hand::CrossFade(const char* state, float normalized) {
  if (animator) animator->CrossFade(state, normalized);
}

void Hand::Animation_Hold() { CrossFade("Hand_Hold", 0.1f); }
void Hand::Animation_Push() { CrossFade("Hand_Push", 0.04f); }
void Hand::Animation_Grab() { CrossFade("Hand_Grab", 0.03f); }
void Hand::Animation_Look() { CrossFade("Hand_Look", 0.03f); }
void Hand::Animation_Show() { CrossFade("Hand_Show", 0.03f); }
void Hand::Animation_Press() { CrossFade("Hand_Press", 0.03f); }
void Hand::Animation_Idle() { CrossFade("Hand_Idle", 0.04f); }
void Hand::Animation_Reload() { CrossFade("Hand_Reload", 0.005f); }
void Hand::Animation_Shoot() {
  static const char* const kShots[] = {"Hand_Shoot1", "Hand_Shoot2", "Hand_Shoot3"};
  // The bounds must stay valid indexes of kShots, so adding or removing a state means changing
  // both.
  CrossFade(kShots[engine().random().Range(0, 2)], 0.001f);
}
