#pragma once
// The one object that lives for the whole run: the player's choices (difficulty, graphics level,
// world size, save slot), the control mode picked in the menu with the gamepad mapping, the values
// handed from one scene to the next, and the play timer. It keeps difficulty, graphics level and
// world size in the save store, applies the graphics level to the engine, and starts and stops
// the headset runtime.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/flow/Difficulty.h"
#include "game/flow/GraphicsLevel.h"

struct ScreenResolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
};

class Settings : public nw::Component {
  NW_COMPONENT(Settings)
 public:
  static void Describe(nw::TypeBuilder<Settings>& t);

  // Runs once before the first scene: the engine collects nothing, and says so.
  static void OnRuntimeMethodBeforeSceneLoad();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  void LoadSettings();
  void SaveSettings();
  void UpdateGraphics();
  void StartXR();
  nw::Routine StartXRRoutine();
  void StopXR();
  void StartTimer();
  void StopTimer();
  float GetPlayTimeMinutes() const;
  float GetPlayTimeSeconds() const;

  // The surviving instance, or null.
  static Settings* instance() { return settingsInstance.get(); }

  bool SmartphoneVR = false;
  bool OculusVR = false;
  bool useVR = false;
  bool useController = false;
  bool useVRTouch = false;
  // Keyboard and mouse play on a desktop, picked in the menu beside the modes above (which it
  // clears): the developer controls, with saving and the menus.
  bool useKeyboard = false;
  std::string xAxis;  // empty: not configured
  std::string yAxis;
  bool xAxisInv = false;
  bool yAxisInv = false;
  int btnFire1 = 0;
  int btnFire2 = 0;
  int btnUp = 0;
  int btnDown = 0;
  int btnLeft = 0;
  int btnRight = 0;
  bool loadNextStage = false;
  Difficulty difficulty = Difficulty::Medium;
  GraphicsLevel graphics = GraphicsLevel::Low;
  int worldsize = 1;
  int savegameSlot = 1;
  int actStage = -1;
  int ammunition = 0;
  // Mouse look on the desktop: a factor on the look speeds, and pushing the mouse up looks down.
  float mouseSensitivity = 1;
  bool invertMouseY = false;
  // What a PC player sets besides: the view, the sound, the subtitles, the light and the keys of
  // keyboard play. Kept in the settings record; ApplyPreferences puts them into effect at once.
  float fieldOfView = 60;
  float masterVolume = 1;
  float musicVolume = 1;
  float effectsVolume = 1;
  bool subtitles = true;
  float subtitleSize = 1;  // a factor on the subtitles' font size
  float viewBob = 1;       // how much the view sways while walking, 0..1
  float brightness = 1;    // a factor on the scene's ambient light
  int keyForward = 119, keyBack = 115, keyLeft = 97, keyRight = 100, keyRun = 304, keyUse = 101;
  void ApplyPreferences();
  // A difficulty for this run only (a level started with --difficulty): the settings record keeps
  // the saved one, unless the player changes the difficulty in a menu meanwhile.
  void HoldDifficultyForRun(Difficulty forRun);
  // On a desktop the touch widgets show once a touch screen is touched, or always with this.
  bool showTouchControls = false;
  static nw::Ref<Settings> settingsInstance;
  ScreenResolution initialResolution;
  bool InitialResolutionActive = false;
  float startTime = 0;
  float playTime = 0;

 private:
  bool duplicate_ = false;
  struct HeldDifficulty {
    Difficulty forRun, saved;
  };
  std::optional<HeldDifficulty> heldDifficulty_;
};
