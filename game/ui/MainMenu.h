#pragma once
// The main menu: a room of the house seen through the menu camera, with the menu's pages in front
// of it. From here the player picks a save slot, the control mode, difficulty and graphics, starts
// or resumes a game, deletes a slot, changes settings, reads the credits, and quits. Starting a
// game plays the way in: the camera drifts to the bed, a yawn, the view goes black, and the level
// loads in the background.
//
// Layout below the menu object, by name: "MusicSource", "FXSource", "Canvas" > "Panel" (the fade
// panel), the pages "StartMenu", "OptionsMenu", "SavegameMenu", "SelectMenu", "VRMenu",
// "SettingsMenu", "VRGamepad", "Loading", "Loading2", "Credits", "QuitConfirm"; details texts and
// points images under "Buttons" of "OptionsMenu" and "SettingsMenu"; the slot blocks
// "GameBlock_<n>_New" / "GameBlock_<n>_Load" (with "GameDateTxt", "GameTimeTxt") and
// "ConfirmDelete" under "SavegameMenu"; "Error" under "SelectMenu". Anywhere in the scene: the
// main camera with its animator ("MenuIdle", "MenuGoToMap" ending in "MenuMapIdle") and screen
// fade, and "Yawn" with an audio source.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/ui/MenuTexts.h"

namespace nw {
class Animator;
class AudioSource;
class Camera;
class Image;
class Text;
struct AudioClip;
}  // namespace nw
class Settings;
class FadeToImage;
class Gamepad;

class MainMenu : public nw::Component {
  NW_COMPONENT(MainMenu)
 public:
  static void Describe(nw::TypeBuilder<MainMenu>& t);
  void Start() override;
  void OnDestroy() override;

  // Pages.
  void MainMenu_StartGame();
  void MainMenu_Savegames();
  void MainMenu_Settings();
  void MainMenu_Credits();
  void Credits_Back();
  void MainMenu_Quit();
  void QuitConfirm_Yes();
  void QuitConfirm_No();
  void SettingsMenu_Back();
  // The settings beyond difficulty and graphics: the view, the sound, the subtitles, the keys.
  void SettingsMenu_Preferences();
  void Preferences_Back();
  void OptionsMenu_Back();
  void OptionsMenu_Start();
  void SettingsMenu_GraphicsLeft();
  void SettingsMenu_GraphicsRight();
  void SettingsMenu_DifficultyLeft();
  void SettingsMenu_DifficultyRight();
  void SettingsMenu_ClickDifficulty();
  void SettingsMenu_ClickLevel();
  void SettingsMenu_ClickGraphics();
  void ShowDescription(int option);
  void SavegameMenu_Back();
  void SavegameMenu_Block_1() { SavegameMenu_Block(1); }
  void SavegameMenu_Block_2() { SavegameMenu_Block(2); }
  void SavegameMenu_Block_3() { SavegameMenu_Block(3); }
  void SavegameMenu_DeleteBlock_1() { SavegameMenu_DeleteBlock(1); }
  void SavegameMenu_DeleteBlock_2() { SavegameMenu_DeleteBlock(2); }
  void SavegameMenu_DeleteBlock_3() { SavegameMenu_DeleteBlock(3); }
  void SavegameMenu_Block(int slot);
  void SavegameMenu_DeleteBlock(int slot);
  void SavegameMenu_DeleteOpen();
  void SavegameMenu_DeleteYes();
  void SavegameMenu_DeleteNo();
  // Keyboard and mouse: the desktop's own way to play, offered first.
  void SelectMenu_KeyboardMode();
  void SelectMenu_StandardMode();
  void SelectMenu_VRMode();
  void SelectMenu_VRModeManual();
  void SelectMenu_ErrorBack();
  void SelectMenu_Back();
  void VRMenu_NoInput();
  void VRMenu_ButtonInput();
  void VRMenu_GamepadInput();
  void VRMenu_Back();
  void GamepadMenu_Done();
  void GamepadMenu_Back();

  void SaveGameCheck();
  void UpdateSaveSlots();
  void UpdateDetailsText();
  void UpdateGraphicsPoints();
  void UpdateDifficultyPoints();
  void DeleteSaveGame(int slot);
  void LoadGame();
  nw::Routine LoadYourAsyncScene(std::string sceneName);
  void FadeAudio(float _value, float _time);
  void FadeAudioListener(bool _value, float _time);

  bool SaveGame1 = false, SaveGame2 = false, SaveGame3 = false;
  int DeleteBlock = 0;
  std::shared_ptr<const nw::AudioClip> clickSound;
  nw::SpriteRef points1, points2, points3, points4, points5;  // the points pictures for 0..4
  bool hasGyroscope = false;  // the desktop has none: headset play is offered through "Error"
  // The scene that finally loads; the transition's last step, kept for tests and the overlay.
  const std::string& loadingScene() const { return loadingScene_; }

 private:
  nw::GameObject* Page(const char* path) const;
  void Show(const char* path, bool on) const;
  void Click();
  bool SlotOccupied(int slot) const;
  void ChangeGraphics(int by);
  void ChangeDifficulty(int by);
  nw::Routine FadeAudioCoroutine(float myValue, float myTime);

  nw::Ref<Settings> settings_;
  nw::Ref<nw::AudioSource> sfxSource_, musicSource_;
  nw::Ref<nw::Camera> mainCam_;
  nw::Ref<nw::Animator> camAnimator_;
  nw::Ref<FadeToImage> panel_;
  nw::Ref<nw::Image> graphicsPoints1_, graphicsPoints2_, difficultyPoints1_, difficultyPoints2_, worldPoints_;
  DetailsTexts details1_, details2_;  // "OptionsMenu", "SettingsMenu"
  int lastClickedOption_ = 0;
  nw::RoutineHandle fadeAudioRoutine_, fadeAudioListenerRoutine_;
  std::string loadingScene_;
  std::string optionsFrom_ = "StartMenu";  // the page "OptionsMenu" goes back to
};
