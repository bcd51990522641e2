#pragma once
// The pause menu of headset play: a menu standing in the world at the player's place. While shut
// it turns with the view (unless the player looks far up or down), so it opens facing the player.
// Open, it holds the game at a millionth of its speed and switches the gaze into pause mode;
// from it the player goes on, changes difficulty and graphics, or leaves the game.
//
// Layout below this object, by name: "PauseButton", "VRPauseMenu" > "PauseMenu", "SettingsMenu" >
// "GraphicsPanel" > "GraphicsText", "DifficultyPanel" > "DifficultyText" (world texts); an audio
// source for the click on this object.
#include <memory>

#include "engine/core/Component.h"

namespace nw {
class AudioSource;
class ScreenFade;
class TextMesh;
struct AudioClip;
}  // namespace nw
class Ghost;
class Interactions;
class Player;
class Settings;

class VRPauseMenu : public nw::Component {
  NW_COMPONENT(VRPauseMenu)
 public:
  static void Describe(nw::TypeBuilder<VRPauseMenu>& t);
  void Start() override;
  void LateUpdate() override;

  void Action();
  void LoadPauseMenu();
  void PauseMenu_Continue();
  void PauseMenu_Settings();
  void PauseMenu_ExitGame();
  void SettingsMenu_Back();
  void SettingsMenu_GraphicsLeft();
  void SettingsMenu_GraphicsRight();
  void SettingsMenu_DifficultyLeft();
  void SettingsMenu_DifficultyRight();
  void UpdateGraphicsText();
  void UpdateDifficultyText();

  std::shared_ptr<const nw::AudioClip> clickSound;
  static constexpr double kPausedTimeScale = 0.000001;
  bool isActive() const { return active_; }

 private:
  nw::Routine LoadMenu();
  void Click();
  nw::GameObject* Child(const char* path) const;

  nw::Ref<nw::GameObject> vrPauseMenu_, pauseMenu_, pauseBtn_, settingsMenu_;
  nw::Ref<nw::TextMesh> graphicsText_, difficultyText_;
  nw::Ref<Interactions> interactions_;
  nw::Ref<nw::GameObject> playerTransform_;
  nw::Ref<Settings> settings_;
  nw::Ref<Player> player_;
  nw::Ref<nw::AudioSource> sfxSource_;
  nw::Ref<nw::ScreenFade> screenFade_;
  nw::Ref<Ghost> ghost_;
  bool active_ = false, init_ = false, oculusMode_ = false;
};
