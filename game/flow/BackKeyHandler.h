#pragma once
// A component that answers the back key itself (a menu): while one is enabled in the scene, the
// back key no longer quits the game on its own.
class BackKeyHandler {
 public:
  virtual ~BackKeyHandler() = default;
};
