#pragma once
// The camera's post-processing as the rest of the game asks for it: the graphics level's effect
// set, the full-screen blur of a hurt or dying player and the vignette while an object is watched.
// Implemented by the post-processing component on the settings object.
#include "game/flow/GraphicsLevel.h"

class ScreenEffects {
 public:
  virtual ~ScreenEffects() = default;
  virtual void SetProfileNumber(GraphicsLevel level) = 0;  // the lowest in headset play
  virtual void BlurOn() = 0;
  virtual void BlurOff() = 0;
  virtual void SetVignette(float strength) = 0;
};
