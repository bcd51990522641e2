#pragma once
// Something the player can shoot at (an enemy, on the focused object or one of its parents).
class ShotTarget {
 public:
  virtual ~ShotTarget() = default;
  virtual void GetHit(int damage) = 0;
  // A shot rang out near it (the gun's alarm); a waiting enemy wakes and comes for the player.
  virtual void AttackPlayer() {}
};
