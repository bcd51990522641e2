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
  void UseItem(std::string itemName, bool useUp) override;
  void FadeInItems();
  void FadeOutItems();
  bool CheckFadeStatus();
  bool HasAnyItems();

  // The live items, in the order they were collected.
  std::vector<objItemInventory*> items();
  // Takes an item out of the row for good (laid down somewhere); the others keep their places.
  void RemoveItem(objItemInventory* item);

  std::vector<nw::Ref<objItemInventory>> items_;
  nw::Vec3 originalPosition{0.0f};
  float itemSlotSize = 0.15f;
  double timeStartedLerping = 0;
  float speed = 0.4f;
  float lerpSpeed = 1.7f;
  double timeTakenDuringLerp = 1;
  bool isLerping = false;
  nw::Vec3 startPosition{0.0f}, targetPosition{0.0f};
  nw::Ref<objItemInventory> lastFoundItem;
  bool fadeIn = false;
  nw::Ref<InventoryMenu> im;

 private:
  objItemInventory* Find(const std::string& name);
  void Prune();
  void StartRecentring(nw::Vec3 target);
  double Now() const;
  bool awake_ = false;
};
