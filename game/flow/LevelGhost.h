#pragma once
// What the level's director asks of the ghost that hunts the level (found by the tag "Ghost"):
// start her hunt at the chosen difficulty, put her back where she started after a catch, and end
// her hunt for good when the player escapes.
#include "game/flow/Difficulty.h"

class LevelGhost {
 public:
  virtual ~LevelGhost() = default;
  virtual void InitGhost(Difficulty difficulty) = 0;
  virtual void ResetPosition() = 0;
  virtual void End() = 0;
};
