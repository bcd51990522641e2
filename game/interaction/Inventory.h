#pragma once
// The row of collected small items (keys, fuses, notes) lying in the tray below the view. It
// lays new items out side by side, re-centres the row, finds items by name, presents one at the
// lock it fits and spends it on use.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/interaction/ItemHolder.h"

class InventoryMenu;
class objItemInventory;

class Inventory : public nw::Component, public ItemHolder {
  NW_COMPONENT(Inventory)
 public:
  static void Describe(nw::TypeBuilder<Inventory>& t);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void AddItem(objItemInventory* newItem);
  bool CheckForItemName(std::string searchName) override;
  void GrabItem(std::string searchName) override;
  void ExitGrabItem() override;
  void UseItem(std::string _itemName, bool _useUp) override;
  void FadeInItems();
  void FadeOutItems();
  bool CheckFadeStatus();
  bool HasAnyItems();

  // The live items, in the order they were collected.
  std::vector<objItemInventory*> items();

  std::vector<nw::Ref<objItemInventory>> _items;
  nw::Vec3 _originalPosition{0.0f};
  float _itemSlotSize = 0.15f;
  double _timeStartedLerping = 0;
  float _speed = 0.4f;
  float _lerpSpeed = 1.7f;
  double _timeTakenDuringLerp = 1;
  bool _isLerping = false;
  nw::Vec3 _startPosition{0.0f}, _targetPosition{0.0f};
  nw::Ref<objItemInventory> _lastFoundItem;
  bool _fadeIN = false;
  nw::Ref<InventoryMenu> im;

 private:
  objItemInventory* Find(const std::string& name);
  void Prune();
  void StartRecentring(nw::Vec3 target);
  double Now() const;
  bool _awake = false;
};
