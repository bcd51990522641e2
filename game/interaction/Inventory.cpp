/*
 * Keeps collected items in an ordered row and, when one is added, slides the row so that its
 * middle comes to the resting position. AddItem gives the newcomer its slot and starts a timed
 * move, which FixedUpdate carries out. Lookups go by name through Find, after Prune has dropped
 * dead entries. The grab, use and fade methods share lastFoundItem, the one item presented at the
 * moment.
 */
#include "game/interaction/Inventory.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/interaction/InventoryMenu.h"
#include "game/interaction/objItemInventory.h"

NW_REGISTER_COMPONENT(Inventory)

void Inventory::Describe(nw::TypeBuilder<Inventory>& t) {
  t.Summary("The row of collected small items (keys, fuses, notes) lying in the tray below the view.");
  t.Field("_items", &Inventory::items_)
      .Field("_originalPosition", &Inventory::originalPosition)
      .Field("_itemSlotSize", &Inventory::itemSlotSize)
      .Field("_timeStartedLerping", &Inventory::timeStartedLerping)
      .Field("_speed", &Inventory::speed)
      .Field("_lerpSpeed", &Inventory::lerpSpeed)
      .Field("_timeTakenDuringLerp", &Inventory::timeTakenDuringLerp)
      .Field("_isLerping", &Inventory::isLerping)
      .Field("_startPosition", &Inventory::startPosition)
      .Field("_targetPosition", &Inventory::targetPosition)
      .Field("_lastFoundItem", &Inventory::lastFoundItem)
      .Field("_fadeIN", &Inventory::fadeIn)
      .Field("_IM", &Inventory::im)
      .Op("CheckForItemName", &Inventory::CheckForItemName)
      .Op("GrabItem", &Inventory::GrabItem)
      .Op("ExitGrabItem", &Inventory::ExitGrabItem)
      .Op("UseItem", &Inventory::UseItem)
      .Op("FadeInItems", &Inventory::FadeInItems)
      .Op("FadeOutItems", &Inventory::FadeOutItems)
      .Op("CheckFadeStatus", &Inventory::CheckFadeStatus)
      .Op("HasAnyItems", &Inventory::HasAnyItems);
}

// The resting position has to be read before the row first moves, since AddItem measures each new
// target from it.
void Inventory::Awake() {
  originalPosition = transform().localPosition();
  im = GetComponentInParent<InventoryMenu>(true);
  awake_ = true;
}

void Inventory::Start() {
  if (!im) im = GetComponentInParent<InventoryMenu>(true);
}

// A move can start in a frame update or in a physics step, so the clock of the current phase is
// read.
double Inventory::Now() const {
  const nw::Time& t = engine().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}

// Items can leave without asking us (another behaviour removes the component, or the object
// is destroyed); they must not linger in the row as dangling entries.
void Inventory::Prune() {
  std::erase_if(items_, [](const nw::Ref<objItemInventory>& r) { return !r || r->spent(); });
}

// Also forgets the item as the presented one, so that a later ExitGrabItem does not act on
// something outside the row.
void Inventory::RemoveItem(objItemInventory* item) {
  if (lastFoundItem.get() == item) lastFoundItem.reset();
  std::erase_if(items_, [item](const nw::Ref<objItemInventory>& r) { return r.get() == item; });
}

std::vector<objItemInventory*> Inventory::items() {
  Prune();
  std::vector<objItemInventory*> out;
  for (auto& r : items_) out.push_back(r.get());
  return out;
}

// The name must match exactly; among duplicates the item collected first is returned.
objItemInventory* Inventory::Find(const std::string& name) {
  Prune();
  for (auto& r : items_)
    if (r->name() == name) return r.get();
  return nullptr;
}

void Inventory::AddItem(objItemInventory* newItem) {
  if (!newItem) return;
  Prune();
  newItem->transform().SetParent(&transform(), true);
  if (fadeIn) newItem->FadeIn();
  else newItem->FadeOut();

  // The next slot follows the last item's slot, not where that item happens to be heading: it
  // may be lifted out and presented at a lock right now.
  nw::Vec3 offset(0.0f);
  if (!items_.empty()) offset.x = items_.back()->calcInvPosition.x + itemSlotSize;
  newItem->Pickup(offset);
  items_.emplace_back(newItem);

  nw::Vec3 target = originalPosition;
  if (items_.size() > 1) {
    nw::Log::Info("Reset Inventory Position");
    // Midpoint between the first and last slots. With slots at 0, 0.15 and 0.30, m is 0.15, so the
    // target lies 0.15 below the resting x.
    const float m = (items_.front()->calcInvPosition.x + items_.back()->calcInvPosition.x) * 0.5f;
    target = nw::Vec3(originalPosition.x - m, originalPosition.y, originalPosition.z);
  }
  StartRecentring(target);
}

void Inventory::StartRecentring(nw::Vec3 target) {
  startPosition = transform().localPosition();
  targetPosition = target;
  // Each start overwrites lerpSpeed, so speed is the value to tune. A distance of 0.075 at speed
  // 0.4 takes 0.1875 seconds.
  lerpSpeed = speed;
  timeStartedLerping = Now();
  const float distance = glm::distance(startPosition, targetPosition);
  timeTakenDuringLerp = lerpSpeed > 0 ? distance / lerpSpeed : 0;
  // A zero distance or speed gives a duration of 0, by which FixedUpdate would divide, so the row
  // jumps to the target instead.
  if (timeTakenDuringLerp <= 0) {
    transform().SetLocalPosition(targetPosition);
    isLerping = false;
    return;
  }
  isLerping = true;
}

void Inventory::FixedUpdate() {
  if (!isLerping) return;
  const double f = (Now() - timeStartedLerping) / timeTakenDuringLerp;
  transform().SetLocalPosition(
      nw::math::Slerp(startPosition, targetPosition, static_cast<float>(std::clamp(f, 0.0, 1.0))));
  // Tested after the position is set, so the step that passes the end still writes the final
  // position.
  if (f >= 1) isLerping = false;
}

bool Inventory::CheckForItemName(std::string searchName) { return Find(searchName) != nullptr; }

// A different item that is already out goes back first. An unknown name returns before that and
// leaves the presented item as it is.
void Inventory::GrabItem(std::string searchName) {
  objItemInventory* item = Find(searchName);
  if (!item) return;
  if (lastFoundItem && lastFoundItem.get() != item) lastFoundItem->ExitGrab(true);
  item->Grab();
  if (im) im->UpdateYPosition();
  lastFoundItem = item;
}

void Inventory::ExitGrabItem() {
  if (!lastFoundItem) return;
  lastFoundItem->ExitGrab(true);
  lastFoundItem.reset();
}

void Inventory::UseItem(std::string itemName, bool useUp) {
  objItemInventory* item = Find(itemName);
  if (!item) return;
  bool remains = true;
  if (useUp) {
    item->UseUp();
    remains = false;
  } else {
    remains = item->Use();
  }
  // If the middle of slots 0, 0.15 and 0.30 is spent, the gap stays and the next pickup goes to
  // 0.45.
  if (remains) return;
  if (lastFoundItem.get() == item) lastFoundItem.reset();
  // The row keeps its place; the next item goes after the last one that remains.
  std::erase_if(items_, [item](const nw::Ref<objItemInventory>& r) { return r.get() == item; });
}

void Inventory::FadeInItems() {
  fadeIn = true;
  for (objItemInventory* item : items()) item->FadeIn();
}

// The presented item is left visible when the rest fade. The flag also makes AddItem fade out
// items that arrive from now on.
void Inventory::FadeOutItems() {
  fadeIn = false;
  for (objItemInventory* item : items())
    if (item != lastFoundItem.get()) item->FadeOut();
}

bool Inventory::CheckFadeStatus() { return fadeIn; }

bool Inventory::HasAnyItems() {
  Prune();
  return !items_.empty();
}
