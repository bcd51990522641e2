#pragma once
// Something the player can shoot at (an enemy, on the focused object or one of its parents).
class ShotTarget {
 public:
  virtual ~ShotTarget() = default;
  virtual void GetHit(int damage) = 0;
};
