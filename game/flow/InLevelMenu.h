#pragma once
// The menus a level opens over the play: found by the level's director below the player object
// (inactive included) and implemented by the menu component of the user interface.
class InLevelMenu {
 public:
  virtual ~InLevelMenu() = default;
  virtual void LoadDeathMenu() = 0;    // the death menu (retry from the last save, exit)
  virtual void LoadGameEndMenu() = 0;  // the end-of-game menu with the play time
};
