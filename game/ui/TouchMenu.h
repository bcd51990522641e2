#pragma once
// The in-level menu of touch, gamepad and keyboard play, in the player's hierarchy: the pause menu
// (continue, settings, restart, exit), the death menu (retry from the last save, exit) and the end
// of the game with the play time, shown over the game held at a time scale of 0.00001. The pause
// menu's settings page changes difficulty, graphics and the look sensitivity.
//
// On a desktop the back key (Escape, the pad's Start) opens the pause menu; while a menu shows
// the pointer is free and the touch controls are hidden.
//
// Layout below this object, by name: "Canvas" > "PauseMenu", "DeathMenu", "GameEndMenu",
// "SettingsMenu", "Loading"; the settings page holds "Buttons" > "GraphicsPanel" >
// "GraphicsPoints", "DifficultyPanel" > "DifficultyPoints", "Sensitivity" > "Slider", "Details" >
// "DetailsHeadline", "DetailsField1", "DetailsField2".
#include <memory>

#include "engine/core/Component.h"
#include "game/flow/InLevelMenu.h"
#include "game/ui/MenuTexts.h"

namespace nw {
class AudioSource;
class Image;
class Slider;
struct AudioClip;
}  // namespace nw
class Ghost;
class Player;
class Settings;

class TouchMenu : public nw::Component, public InLevelMenu {
  NW_COMPONENT(TouchMenu)
 public:
  static void Describe(nw::TypeBuilder<TouchMenu>& t);
  void Start() override;

  void LoadPauseMenu();
  void LoadDeathMenu() override;
  void LoadGameEndMenu() override;
  void LoadSettingsMenu(nw::GameObject* settingsMenuObject);
  void ExitSettingsMenu();
  // What a PC player sets besides difficulty, graphics and sensitivity: the view, the sound, the
  // subtitles, the keys.
  void Preferences_Open();
  void Preferences_Back();
  void SettingsMenu_GraphicsLeft();
  void SettingsMenu_GraphicsRight();
  void SettingsMenu_DifficultyLeft();
  void SettingsMenu_DifficultyRight();
  void SettingsMenu_ClickSensitivity();
  void SettingsMenu_ClickDifficulty();
  void SettingsMenu_ClickGraphics();
  void ShowDescription(int option);
  void UpdateSensitivity();
  void ContinueGame();
  void ExitGame();
  void RestartGame();
  void RetryGame();

  nw::Ref<nw::GameObject> canvas, pauseMenu, deathMenu, gameEndMenu, touchControls, loadingMenu;
  nw::Ref<nw::GameObject> preferencesMenu;
  nw::Ref<nw::AudioSource> audioSource;
  std::shared_ptr<const nw::AudioClip> clickSound;
  nw::SpriteRef points1, points2, points3, points4, points5;

  static constexpr double kPausedTimeScale = 0.00001;
  nw::GameObject* activeMenu() const { return activeMenu_.get(); }
  float sensitivity() const { return sensitivity_; }
  bool isOpen() const;

 private:
  void OpenMenu(nw::GameObject* panel);
  void Click();
  void Pause(bool on);
  void ChangeGraphics(int by);
  void ChangeDifficulty(int by);
  void UpdateGraphicsPoints();
  void UpdateDifficultyPoints();
  void UpdateDetailsText();
  void Leave(const std::string& sceneName);
  nw::Routine ApplySettings();

  nw::Ref<Settings> settings_;
  nw::Ref<Ghost> ghost_;
  nw::Ref<Player> playr_;
  nw::Ref<nw::GameObject> activeMenu_, actualSettingsMenu_;
  nw::Ref<nw::Image> difficultyPoints_, graphicsPoints_;
  DetailsTexts details_;
  nw::Ref<nw::Slider> actualSensitivitySlider_;
  int lastClickedOption_ = 0;
  float sensitivity_ = 1;
  bool touchControlsWereShown_ = false;
};
