#pragma once
// What the level's flow (Management, Stages) asks of the player: setting the controls up for the
// chosen input mode, waking and putting to sleep, moving after a catch, and the health kept in a
// save. Implemented by the Player component on the object tagged "Playr".
#include "engine/core/Math.h"

class LevelPlayer {
 public:
  virtual ~LevelPlayer() = default;

  virtual void InitControlsDeveloper() = 0;
  virtual void InitControlsTouchscreen() = 0;
  virtual void InitControlsVR() = 0;
  virtual void InitControlsVRTouch() = 0;
  virtual void InitControlsVRGamepad() = 0;

  virtual void Startup(bool init) = 0;  // the wake-up: the first of the level, or after a catch
  virtual void EnableControls() = 0;
  virtual void DisableControls(bool disableInterface) = 0;
  virtual void OpenEyes() = 0;
  virtual void CloseEyes() = 0;
  virtual void CloseEyesFast() = 0;
  virtual void ResetCamera(bool full) = 0;
  virtual void SetNewPosition(nw::Vec3 position, bool modifyYPosition) = 0;
  virtual void SetCameraYRotation(float yaw) = 0;
  virtual void ShowHands() = 0;

  virtual int health() const = 0;
  virtual void RestoreHealth(int hp) = 0;
};
