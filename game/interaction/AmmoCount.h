#pragma once
// What the player's gun tells the rest of the game about its rounds: loaded plus reserve. The
// gun implements it; ammunition boxes that make up the difference ask it.
class AmmoCount {
 public:
  virtual ~AmmoCount() = default;
  virtual int GetAmmo() const = 0;
};
