#pragma once
// The view-shaped trigger volume under the player that shows only the objects in view. It waits
// switched off in the scene; the level's director switches it on when the level starts.
class ViewVolume {
 public:
  virtual ~ViewVolume() = default;
  virtual void SwitchOn() = 0;  // activates the volume's own object
};
