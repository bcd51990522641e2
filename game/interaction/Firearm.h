#pragma once
// The player's gun, as the hand sees it: drawn or not, and a shot at what the player aims at.
class ShotTarget;

class Firearm {
 public:
  virtual ~Firearm() = default;
  // Shown in the player's hands: only a drawn gun shoots.
  virtual bool IsDrawn() const = 0;
  // Fires if it can (ammunition, cooldown); true when a shot left the barrel. `aimed` (may be
  // null) is hit by the shot, so the noise does not wake it as well.
  virtual bool Shoot(ShotTarget* aimed) = 0;
};
