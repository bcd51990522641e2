#pragma once
// A place the player carries items in, looked through by name: the inventory tray and the hand.
// A lock asks both the same questions, so it holds them by this interface.
#include <string>

class ItemHolder {
 public:
  virtual ~ItemHolder() = default;
  virtual bool CheckForItemName(std::string name) = 0;
  // Presents the item at the lock it fits (while the lock is in focus), and takes it back.
  virtual void GrabItem(std::string name) = 0;
  virtual void ExitGrabItem() = 0;
  // Spends the item on a lock: used up, or used and kept.
  virtual void UseItem(std::string name, bool useUp) = 0;
};
