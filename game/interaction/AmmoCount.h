#pragma once
// What the player's gun tells the rest of the game about its rounds (loaded plus reserve), and
// how rounds reach it: the gun implements it; ammunition boxes ask it and hand their rounds over.
class AmmoCount {
 public:
  virtual ~AmmoCount() = default;
  virtual int GetAmmo() const = 0;
  // Rounds into the reserve (a reload sound; an empty magazine is filled at once).
  virtual void AddAmmo(int amount) = 0;
};
