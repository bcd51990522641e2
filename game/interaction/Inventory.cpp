#include "game/interaction/Inventory.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/interaction/InventoryMenu.h"
#include "game/interaction/objItemInventory.h"

NW_REGISTER_COMPONENT(Inventory)

void Inventory::Describe(nw::TypeBuilder<Inventory>& t) {
  t.Field("_items", &Inventory::_items)
      .Field("_originalPosition", &Inventory::_originalPosition)
      .Field("_itemSlotSize", &Inventory::_itemSlotSize)
      .Field("_timeStartedLerping", &Inventory::_timeStartedLerping)
      .Field("_speed", &Inventory::_speed)
      .Field("_lerpSpeed", &Inventory::_lerpSpeed)
      .Field("_timeTakenDuringLerp", &Inventory::_timeTakenDuringLerp)
      .Field("_isLerping", &Inventory::_isLerping)
      .Field("_startPosition", &Inventory::_startPosition)
      .Field("_targetPosition", &Inventory::_targetPosition)
      .Field("_lastFoundItem", &Inventory::_lastFoundItem)
      .Field("_fadeIN", &Inventory::_fadeIN)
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

void Inventory::Awake() {
  _originalPosition = transform().localPosition();
  im = GetComponentInParent<InventoryMenu>(true);
  _awake = true;
}

void Inventory::Start() {
  if (!im) im = GetComponentInParent<InventoryMenu>(true);
}

double Inventory::Now() const {
  const nw::Time& t = engine().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}

// Items can leave without asking us (another behaviour removes the component, or the object
// is destroyed); they must not linger in the row as dangling entries.
void Inventory::Prune() {
  std::erase_if(_items, [](const nw::Ref<objItemInventory>& r) { return !r || r->spent(); });
}

std::vector<objItemInventory*> Inventory::items() {
  Prune();
  std::vector<objItemInventory*> out;
  for (auto& r : _items) out.push_back(r.get());
  return out;
}

objItemInventory* Inventory::Find(const std::string& name) {
  Prune();
  for (auto& r : _items)
    if (r->name() == name) return r.get();
  return nullptr;
}

void Inventory::AddItem(objItemInventory* newItem) {
  if (!newItem) return;
  Prune();
  newItem->transform().SetParent(&transform(), true);
  if (_fadeIN) newItem->FadeIn();
  else newItem->FadeOut();

  // The next slot follows the last item's slot, not where that item happens to be heading: it
  // may be lifted out and presented at a lock right now.
  nw::Vec3 offset(0.0f);
  if (!_items.empty()) offset.x = _items.back()->calcInvPosition.x + _itemSlotSize;
  newItem->Pickup(offset);
  _items.emplace_back(newItem);

  nw::Vec3 target = _originalPosition;
  if (_items.size() > 1) {
    nw::Log::Info("Reset Inventory Position");
    const float m = (_items.front()->calcInvPosition.x + _items.back()->calcInvPosition.x) * 0.5f;
    target = nw::Vec3(_originalPosition.x - m, _originalPosition.y, _originalPosition.z);
  }
  StartRecentring(target);
}

void Inventory::StartRecentring(nw::Vec3 target) {
  _startPosition = transform().localPosition();
  _targetPosition = target;
  _lerpSpeed = _speed;
  _timeStartedLerping = Now();
  const float distance = glm::distance(_startPosition, _targetPosition);
  _timeTakenDuringLerp = _lerpSpeed > 0 ? distance / _lerpSpeed : 0;
  if (_timeTakenDuringLerp <= 0) {
    transform().SetLocalPosition(_targetPosition);
    _isLerping = false;
    return;
  }
  _isLerping = true;
}

void Inventory::FixedUpdate() {
  if (!_isLerping) return;
  const double f = (Now() - _timeStartedLerping) / _timeTakenDuringLerp;
  transform().SetLocalPosition(
      nw::math::Slerp(_startPosition, _targetPosition, static_cast<float>(std::clamp(f, 0.0, 1.0))));
  if (f >= 1) _isLerping = false;
}

bool Inventory::CheckForItemName(std::string searchName) { return Find(searchName) != nullptr; }

void Inventory::GrabItem(std::string searchName) {
  objItemInventory* item = Find(searchName);
  if (!item) return;
  if (_lastFoundItem && _lastFoundItem.get() != item) _lastFoundItem->ExitGrab(true);
  item->Grab();
  if (im) im->UpdateYPosition();
  _lastFoundItem = item;
}

void Inventory::ExitGrabItem() {
  if (!_lastFoundItem) return;
  _lastFoundItem->ExitGrab(true);
  _lastFoundItem.reset();
}

void Inventory::UseItem(std::string _itemName, bool _useUp) {
  objItemInventory* item = Find(_itemName);
  if (!item) return;
  bool remains = true;
  if (_useUp) {
    item->UseUp();
    remains = false;
  } else {
    remains = item->Use();
  }
  if (remains) return;
  if (_lastFoundItem.get() == item) _lastFoundItem.reset();
  // The row keeps its place; the next item goes after the last one that remains.
  std::erase_if(_items, [item](const nw::Ref<objItemInventory>& r) { return r.get() == item; });
}

void Inventory::FadeInItems() {
  _fadeIN = true;
  for (objItemInventory* item : items()) item->FadeIn();
}

void Inventory::FadeOutItems() {
  _fadeIN = false;
  for (objItemInventory* item : items())
    if (item != _lastFoundItem.get()) item->FadeOut();
}

bool Inventory::CheckFadeStatus() { return _fadeIN; }

bool Inventory::HasAnyItems() {
  Prune();
  return !_items.empty();
}
