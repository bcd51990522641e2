#pragma once
// A gun held in the hand (it sits among the held item's children).
class Firearm {
 public:
  virtual ~Firearm() = default;
  // Fires if it can (ammunition, cooldown); true when a shot left the barrel.
  virtual bool Shoot() = 0;
};
