/*
 * Drives a pause menu that stands in the world, detached from the player but moved to his position
 * in LateUpdate. Action toggles it: opening slows the engine's time and puts the interactions into
 * pause mode, and continuing reverses both. The settings page edits the shared Settings object
 * step by step, and going back saves and applies the result. Start resolves the references and
 * sets init_, without which LateUpdate does nothing. In oculusMode_ the menu takes its heading
 * once, on opening, instead of turning with the view while shut.
 */
#include "game/ui/VRPauseMenu.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/TextMesh.h"
#include "engine/xr/ScreenFade.h"
#include "game/adversaries/Ghost.h"
#include "game/flow/Settings.h"
#include "game/interaction/Interactions.h"
#include "game/player/Player.h"
#include "game/ui/ListenerFade.h"
#include "game/ui/MenuTexts.h"

NW_REGISTER_COMPONENT(VRPauseMenu)

void VRPauseMenu::Describe(nw::TypeBuilder<VRPauseMenu>& t) {
  t.Summary("The pause menu of headset play: a menu standing in the world at the player's place.");
  t.Field("_ClickSound", &VRPauseMenu::clickSound)
      .Field("_Active", &VRPauseMenu::active_)
      .Field("_Init", &VRPauseMenu::init_)
      .Field("_OculusMode", &VRPauseMenu::oculusMode_)
      .Op("Action", &VRPauseMenu::Action)
      .Op("LoadPauseMenu", &VRPauseMenu::LoadPauseMenu)
      .Op("PauseMenu_Continue", &VRPauseMenu::PauseMenu_Continue)
      .Op("PauseMenu_Settings", &VRPauseMenu::PauseMenu_Settings)
      .Op("PauseMenu_ExitGame", &VRPauseMenu::PauseMenu_ExitGame)
      .Op("SettingsMenu_Back", &VRPauseMenu::SettingsMenu_Back)
      .Op("SettingsMenu_GraphicsLeft", &VRPauseMenu::SettingsMenu_GraphicsLeft)
      .Op("SettingsMenu_GraphicsRight", &VRPauseMenu::SettingsMenu_GraphicsRight)
      .Op("SettingsMenu_DifficultyLeft", &VRPauseMenu::SettingsMenu_DifficultyLeft)
      .Op("SettingsMenu_DifficultyRight", &VRPauseMenu::SettingsMenu_DifficultyRight);
}

// Returns null for a path that does not exist; the callers test for it, so parts of the layout may
// be absent.
nw::GameObject* VRPauseMenu::Child(const char* path) const {
  nw::Transform* t = transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void VRPauseMenu::Start() {
  // The headset's own main menu has no pause menu.
  if (engine().scenes().activeSceneName() == "Oculus_MainMenu") {
    // Returning here leaves init_ false, so LateUpdate stays idle should it still be called before
    // the object is gone.
    scene().Destroy(&gameObject());
    return;
  }
  if (nw::GameObject* s = scene().FindWithTag("Settings")) settings_ = s->GetComponent<Settings>();
  vrPauseMenu_ = Child("VRPauseMenu");
  pauseMenu_ = Child("VRPauseMenu/PauseMenu");
  pauseBtn_ = Child("PauseButton");
  settingsMenu_ = Child("VRPauseMenu/SettingsMenu");
  if (nw::GameObject* g = Child("VRPauseMenu/SettingsMenu/GraphicsPanel/GraphicsText")) graphicsText_ = g->GetComponent<nw::TextMesh>();
  if (nw::GameObject* g = Child("VRPauseMenu/SettingsMenu/DifficultyPanel/DifficultyText"))
    difficultyText_ = g->GetComponent<nw::TextMesh>();
  sfxSource_ = GetComponent<nw::AudioSource>();
  playerTransform_ = scene().FindWithTag("Playr");
  if (nw::GameObject* p = playerTransform_.get()) {
    player_ = p->GetComponent<Player>();
    interactions_ = p->GetComponentInChildren<Interactions>(true);
    screenFade_ = p->GetComponentInChildren<nw::ScreenFade>(true);
  }
  // It stands in the world on its own, not turned with the player's body.
  transform().SetParent(nullptr, true);
  // With OculusVR set, the pause button is hidden and the menu no longer turns with the view;
  // LoadPauseMenu sets its heading instead.
  if (settings_ && settings_->OculusVR) {
    if (pauseBtn_) pauseBtn_->SetActive(false);
    oculusMode_ = true;
  }
  init_ = true;
  if (nw::GameObject* g = scene().FindWithTag("Ghost")) ghost_ = g->GetComponent<Ghost>();
}

namespace {
// Without a main camera the yaw is 0, so the menu opens facing a fixed direction.
float CameraYaw(nw::Engine& e) {
  nw::Camera* cam = nw::Camera::main(e);
  return cam ? cam->transform().eulerAngles().y : 0.0f;
}
}  // namespace

void VRPauseMenu::LateUpdate() {
  if (!init_) return;
  // The position follows the player even while the menu is open; the checks below stop only the
  // turning, so an open menu does not swing away from the gaze that points at it.
  if (nw::GameObject* p = playerTransform_.get()) transform().SetPosition(p->transform().position());
  if (active_ || oculusMode_) return;
  nw::Camera* cam = nw::Camera::main(engine());
  if (!cam) return;
  // Only the yaw is taken over, which keeps the menu upright. A pitch outside 0 to 82.001, such as
  // 90, -10 or 350, leaves the last heading in place.
  const nw::Vec3 e = cam->transform().eulerAngles();
  // Looking far up or down keeps the menu where it was (the bound allows for the angle read back
  // from the rotation).
  if (e.x >= 0 && e.x <= 82.001f) transform().SetEulerAngles(nw::Vec3(0, e.y, 0));
}

void VRPauseMenu::Click() {
  if (nw::AudioSource* a = sfxSource_.get()) a->PlayOneShot(clickSound);
}

// Ignored while the interactions are watching something or the screen fade is not open. A missing
// interactions or fade object does not block it.
void VRPauseMenu::Action() {
  nw::Log::Info("VRPauseMenu:Action");
  if ((interactions_ && interactions_->watching) || (screenFade_ && !screenFade_->isOpen())) return;
  if (active_)
    PauseMenu_Continue();
  else
    LoadPauseMenu();
}

void VRPauseMenu::LoadPauseMenu() {
  // From here on LateUpdate stops turning the menu.
  active_ = true;
  // LateUpdate does not turn the menu in this mode, so it is brought round to the player's view at
  // the moment of opening.
  if (oculusMode_) transform().SetEulerAngles(nw::Vec3(0, CameraYaw(engine()), 0));
  engine().SetTimeScale(kPausedTimeScale);
  if (Interactions* i = interactions_.get()) i->ModForPauseEnter();
  if (vrPauseMenu_) vrPauseMenu_->SetActive(true);
  if (pauseMenu_) pauseMenu_->SetActive(true);
  // Continuing hides just the root, so the settings page could still be marked active from last
  // time; this makes the menu open on its first page.
  if (settingsMenu_) settingsMenu_->SetActive(false);
  Click();
}

// Must pair with LoadPauseMenu: ModForPauseExit answers ModForPauseEnter, and the time scale
// returns to 1.
void VRPauseMenu::PauseMenu_Continue() {
  active_ = false;
  if (vrPauseMenu_) vrPauseMenu_->SetActive(false);
  if (Interactions* i = interactions_.get()) i->ModForPauseExit();
  engine().SetTimeScale(1);
  Click();
}

// The names are refreshed on opening, since the settings may have changed since the page was last
// shown.
void VRPauseMenu::PauseMenu_Settings() {
  if (pauseMenu_) pauseMenu_->SetActive(false);
  if (settingsMenu_) settingsMenu_->SetActive(true);
  UpdateGraphicsText();
  UpdateDifficultyText();
  Click();
}

void VRPauseMenu::PauseMenu_ExitGame() {
  Click();
  // Time must run again before LoadMenu starts. If its 0.1 s wait counts scaled time, at the
  // paused scale of 0.000001 it would last 100,000 real seconds.
  engine().SetTimeScale(1);
  if (Interactions* i = interactions_.get()) i->ModForPauseExit();
  // Without a settings object this branch is not taken and the application quits.
  if (settings_ && settings_->OculusVR)
    StartRoutine(LoadMenu());
  else
    engine().Quit();
}

// Saving and applying happen here in one go; the left and right buttons change only the stored
// numbers and the shown names.
void VRPauseMenu::SettingsMenu_Back() {
  if (Settings* s = settings_.get()) {
    s->SaveSettings();
    s->UpdateGraphics();
    if (Ghost* g = ghost_.get()) g->UpdateMode(s->difficulty);
  }
  if (settingsMenu_) settingsMenu_->SetActive(false);
  if (pauseMenu_) pauseMenu_->SetActive(true);
  Click();
}

void VRPauseMenu::SettingsMenu_GraphicsLeft() {
  if (Settings* s = settings_.get()) s->graphics = StepSetting(s->graphics, -1);
  UpdateGraphicsText();
  Click();
}

void VRPauseMenu::SettingsMenu_GraphicsRight() {
  if (Settings* s = settings_.get()) s->graphics = StepSetting(s->graphics, 1);
  UpdateGraphicsText();
  Click();
}

void VRPauseMenu::SettingsMenu_DifficultyLeft() {
  if (Settings* s = settings_.get()) s->difficulty = StepSetting(s->difficulty, -1);
  UpdateDifficultyText();
  Click();
}

void VRPauseMenu::SettingsMenu_DifficultyRight() {
  if (Settings* s = settings_.get()) s->difficulty = StepSetting(s->difficulty, 1);
  UpdateDifficultyText();
  Click();
}

namespace {
constexpr std::array<const char*, 5> kGraphicsNames{"lowest", "low", "mid", "high", "ultra"};
constexpr std::array<const char*, 5> kDifficultyNames{"ghost", "easy", "medium", "hard", "terror"};

// The range check guards the array index. A value of 2 shows "mid" or "medium", while -1 or 5
// leaves the previous text standing.
void ShowName(nw::TextMesh* text, const std::array<const char*, 5>& names, int v) {
  if (text && v >= 0 && v <= 4) text->SetText(names[static_cast<size_t>(v)]);
}
}  // namespace

void VRPauseMenu::UpdateGraphicsText() {
  if (settings_) ShowName(graphicsText_.get(), kGraphicsNames, static_cast<int>(settings_->graphics));
}

void VRPauseMenu::UpdateDifficultyText() {
  if (settings_) ShowName(difficultyText_.get(), kDifficultyNames, static_cast<int>(settings_->difficulty));
}

// Leaves for the headset's main menu: the eyes close and the sound fade starts before the load, to
// cover the change of scene. The fade runs as its own routine and is not waited for. The final
// loop also ends on a failed load, so the routine cannot hang on one.
nw::Routine VRPauseMenu::LoadMenu() {
  if (pauseMenu_) pauseMenu_->SetActive(false);
  if (Player* p = player_.get()) p->CloseEyes();
  StartRoutine(ListenerFade(&engine().time(), false, 1));
  co_await nw::Wait(0.1);
  std::shared_ptr<nw::AsyncLoad> load = engine().scenes().LoadSceneAsync("Oculus_MainMenu");
  while (!load->isDone() && !load->failed()) co_await nw::NextFrame();
}
