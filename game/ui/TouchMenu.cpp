/*
 * Runs the pause, death and game-end menus over a game slowed almost to a stop. Opening a menu
 * goes through OpenMenu, which slows time, frees the pointer, hides the touch controls and records
 * the shown panel in activeMenu_; ContinueGame undoes this. The settings page writes its choices
 * straight into the shared Settings object, and ExitSettingsMenu saves them and applies them in a
 * routine behind the loading overlay. The ways out of the level set the time scale back to 1
 * before they load a scene. Start has to run first, as it finds the settings, ghost and player.
 */
#include "game/ui/TouchMenu.h"

#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/adversaries/Ghost.h"
#include "game/flow/Settings.h"
#include "game/player/Player.h"
#include "game/player/TouchControls.h"
#include "game/ui/SaveSlots.h"
#include "game/ui/VRPauseMenu.h"

NW_REGISTER_COMPONENT(TouchMenu)

void TouchMenu::Describe(nw::TypeBuilder<TouchMenu>& t) {
  t.Summary(
      "The in-level menu of touch, gamepad and keyboard play: pause (continue, settings, restart, exit), death "
      "(retry, exit) and the end of the game with the play time.");
  t.Field("_Canvas", &TouchMenu::canvas)
      .Field("_PauseMenu", &TouchMenu::pauseMenu)
      .Field("_DeathMenu", &TouchMenu::deathMenu)
      .Field("_GameEndMenu", &TouchMenu::gameEndMenu)
      .Field("_TouchControls", &TouchMenu::touchControls)
      .Field("_LoadingMenu", &TouchMenu::loadingMenu)
      .Field("preferencesMenu", &TouchMenu::preferencesMenu)
      .Field("_AudioSource", &TouchMenu::audioSource)
      .Field("_ClickSound", &TouchMenu::clickSound)
      .Field("_ActiveMenu", &TouchMenu::activeMenu_)
      .Field("_ActualSettingsMenu", &TouchMenu::actualSettingsMenu_)
      .Field("_lastClickedOption", &TouchMenu::lastClickedOption_)
      .Field("_Points1", &TouchMenu::points1)
      .Field("_Points2", &TouchMenu::points2)
      .Field("_Points3", &TouchMenu::points3)
      .Field("_Points4", &TouchMenu::points4)
      .Field("_Points5", &TouchMenu::points5)
      .Field("_Sensitivity", &TouchMenu::sensitivity_)
      .Op("LoadPauseMenu", &TouchMenu::LoadPauseMenu)
      .Op("LoadDeathMenu", &TouchMenu::LoadDeathMenu)
      .Op("LoadGameEndMenu", &TouchMenu::LoadGameEndMenu)
      .Op("LoadSettingsMenu", &TouchMenu::LoadSettingsMenu)
      .Op("ExitSettingsMenu", &TouchMenu::ExitSettingsMenu)
      .Op("Preferences_Open", &TouchMenu::Preferences_Open)
      .Op("Preferences_Back", &TouchMenu::Preferences_Back)
      .Op("SettingsMenu_GraphicsLeft", &TouchMenu::SettingsMenu_GraphicsLeft)
      .Op("SettingsMenu_GraphicsRight", &TouchMenu::SettingsMenu_GraphicsRight)
      .Op("SettingsMenu_DifficultyLeft", &TouchMenu::SettingsMenu_DifficultyLeft)
      .Op("SettingsMenu_DifficultyRight", &TouchMenu::SettingsMenu_DifficultyRight)
      .Op("SettingsMenu_ClickSensitivity", &TouchMenu::SettingsMenu_ClickSensitivity)
      .Op("SettingsMenu_ClickDifficulty", &TouchMenu::SettingsMenu_ClickDifficulty)
      .Op("SettingsMenu_ClickGraphics", &TouchMenu::SettingsMenu_ClickGraphics)
      .Op("ShowDescription", &TouchMenu::ShowDescription)
      .Op("UpdateSensitivity", &TouchMenu::UpdateSensitivity)
      .Op("ContinueGame", &TouchMenu::ContinueGame)
      .Op("ExitGame", &TouchMenu::ExitGame)
      .Op("RestartGame", &TouchMenu::RestartGame)
      .Op("RetryGame", &TouchMenu::RetryGame);
}

namespace {
// An empty reference is skipped, so a scene may leave out a panel without each caller having to
// test for it.
void SetActive(const nw::Ref<nw::GameObject>& g, bool on) {
  if (nw::GameObject* o = g.get()) o->SetActive(on);
}

// Finds a component by its path below root; a path that does not exist gives an empty reference
// instead of failing.
template <class T>
nw::Ref<T> Below(nw::GameObject& root, const char* path) {
  nw::Transform* t = root.transform().Find(path);
  return t ? nw::Ref<T>(t->gameObject().GetComponent<T>()) : nw::Ref<T>();
}

// The sensitivity as the details show it: the shortest text that reads back the same number.
std::string ShortText(float v) {
  // The shortest form of a float fits easily in 32 characters, so the result needs no error check.
  // to_chars writes no terminating zero, hence the explicit end pointer. 0.1f comes out as "0.1",
  // not as its longer double value.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

void TouchMenu::Start() {
  if (nw::GameObject* s = scene().FindWithTag("Settings")) settings_ = s->GetComponent<Settings>();
  if (nw::GameObject* g = scene().FindWithTag("Ghost")) ghost_ = g->GetComponent<Ghost>();
  playr_ = GetComponentInParent<Player>(true);
  if (!touchControls && playr_)
    if (auto* tc = playr_->gameObject().GetComponentInChildren<TouchControls>(true)) touchControls = &tc->gameObject();
  // The level is played with the pointer held for looking, whatever the menu before it did.
  if (auto* input = nw::Input::Of(engine())) input->SetPointerCaptured(true);
}

// A menu without a canvas counts as closed.
bool TouchMenu::isOpen() const { return canvas && canvas->activeSelf(); }

void TouchMenu::Click() {
  if (nw::AudioSource* a = audioSource.get()) a->PlayOneShot(clickSound);
}

// Time scale and pointer change together: a paused game has a free pointer for the buttons, a
// running one holds it for looking.
void TouchMenu::Pause(bool on) {
  engine().SetTimeScale(on ? kPausedTimeScale : 1.0);
  if (auto* input = nw::Input::Of(engine())) input->SetPointerCaptured(!on);
}

// A null panel still pauses the game and shows the canvas, but leaves activeMenu_ empty. If a
// second menu opens before ContinueGame, the touch controls are already hidden;
// touchControlsWereShown_ then keeps its earlier true, so they still come back later.
void TouchMenu::OpenMenu(nw::GameObject* panel) {
  Pause(true);
  SetActive(canvas, true);
  if (panel) panel->SetActive(true);
  activeMenu_ = panel;
  // Remember the touch controls only when this menu hid them, so play without them stays so.
  if (!touchControlsWereShown_) touchControlsWereShown_ = touchControls && touchControls->activeSelf();
  SetActive(touchControls, false);
  Click();
}

void TouchMenu::LoadPauseMenu() {
  // Headset play pauses in the world; a life or a game that ended keeps its own menu.
  if (settings_ && settings_->useVR) {
    // Action is a toggle, so calling this again while the headset menu is open closes it.
    if (auto* vr = scene().FindObjectOfType<VRPauseMenu>(true)) vr->Action();
    return;
  }
  if (isOpen() || (playr_ && !playr_->alive)) return;
  OpenMenu(pauseMenu.get());
}

void TouchMenu::LoadDeathMenu() { OpenMenu(deathMenu.get()); }
void TouchMenu::LoadGameEndMenu() { OpenMenu(gameEndMenu.get()); }

// The page's parts are looked up afresh below the panel passed in, so a different panel works if
// it has the same child paths. The lookups must come before the update calls, which draw into
// them.
void TouchMenu::LoadSettingsMenu(nw::GameObject* panel) {
  if (!panel) return;
  actualSettingsMenu_ = panel;
  panel->SetActive(true);
  SetActive(activeMenu_, false);
  difficultyPoints_ = Below<nw::Image>(*panel, "Buttons/DifficultyPanel/DifficultyPoints");
  graphicsPoints_ = Below<nw::Image>(*panel, "Buttons/GraphicsPanel/GraphicsPoints");
  actualSensitivitySlider_ = Below<nw::Slider>(*panel, "Buttons/Sensitivity/Slider");
  details_ = {Below<nw::Text>(*panel, "Buttons/Details/DetailsHeadline"),
              Below<nw::Text>(*panel, "Buttons/Details/DetailsField1"),
              Below<nw::Text>(*panel, "Buttons/Details/DetailsField2")};
  // Set without notifying, so that filling in the slider does not count as the player moving it.
  if (nw::Slider* slider = actualSensitivitySlider_.get()) slider->SetValueWithoutNotify(sensitivity_);
  // 0 matches no option, so the details start out with empty lines until something is clicked.
  lastClickedOption_ = 0;
  UpdateDetailsText();
  UpdateGraphicsPoints();
  UpdateDifficultyPoints();
  if (nw::Transform* s = panel->transform().Find("Buttons/Sensitivity")) s->gameObject().SetActive(true);
  // Without a settings object (developer play) there are no preferences to change.
  if (nw::Transform* p = panel->transform().Find("Buttons/Preferences")) p->gameObject().SetActive(settings_.get() != nullptr);
  Click();
}

// The choices are saved at once but take effect in ApplySettings, which runs over several frames.
// Until it ends neither the settings page nor the menu under it is shown.
void TouchMenu::ExitSettingsMenu() {
  SetActive(actualSettingsMenu_, false);
  if (Settings* s = settings_.get()) s->SaveSettings();
  Click();
  StartRoutine(ApplySettings());
}

// actualSettingsMenu_ and activeMenu_ keep their values, which is how Preferences_Back and later
// ExitSettingsMenu find their way back.
void TouchMenu::Preferences_Open() {
  SetActive(actualSettingsMenu_, false);
  SetActive(preferencesMenu, true);
  Click();
}

// This saves but does not apply graphics or difficulty; that waits for ExitSettingsMenu.
void TouchMenu::Preferences_Back() {
  if (Settings* s = settings_.get()) s->SaveSettings();
  SetActive(preferencesMenu, false);
  SetActive(actualSettingsMenu_, true);
  Click();
}

nw::Routine TouchMenu::ApplySettings() {
  SetActive(loadingMenu, true);
  // The overlay is drawn before the changes are made.
  for (int i = 0; i < 5; ++i) co_await nw::EndOfFrame();
  if (Settings* s = settings_.get()) s->UpdateGraphics();
  // Takes the slider's final position, so the touch pad gets the right speed even if no change was
  // reported while it moved.
  UpdateSensitivity();
  // The ghost learns of a new difficulty here, not while the player steps through the values. A
  // level without a ghost skips this.
  if (Ghost* g = ghost_.get(); g && settings_) g->UpdateMode(settings_->difficulty);
  // The game is still paused here. If the wait counts scaled time, 0.000007 at a scale of 0.00001
  // is about 0.7 real seconds of overlay; a wait of 1 would then last more than a day.
  co_await nw::Wait(0.000007);
  SetActive(loadingMenu, false);
  // activeMenu_ still names the panel that LoadSettingsMenu hid, so the player returns to the menu
  // he came from.
  SetActive(activeMenu_, true);
}

// Changes the stored value and its display; the renderer follows in ApplySettings.
// lastClickedOption_ must be set before UpdateDetailsText, which chooses its text by it.
void TouchMenu::ChangeGraphics(int by) {
  if (Settings* s = settings_.get()) s->graphics = StepSetting(s->graphics, by);
  UpdateGraphicsPoints();
  lastClickedOption_ = 3;
  UpdateDetailsText();
  Click();
}

void TouchMenu::ChangeDifficulty(int by) {
  if (Settings* s = settings_.get()) s->difficulty = StepSetting(s->difficulty, by);
  UpdateDifficultyPoints();
  lastClickedOption_ = 1;
  UpdateDetailsText();
  Click();
}

void TouchMenu::SettingsMenu_GraphicsLeft() { ChangeGraphics(-1); }
void TouchMenu::SettingsMenu_GraphicsRight() { ChangeGraphics(1); }
void TouchMenu::SettingsMenu_DifficultyLeft() { ChangeDifficulty(-1); }
void TouchMenu::SettingsMenu_DifficultyRight() { ChangeDifficulty(1); }

void TouchMenu::SettingsMenu_ClickSensitivity() {
  ShowDescription(2);
  Click();
}
void TouchMenu::SettingsMenu_ClickDifficulty() {
  ShowDescription(1);
  Click();
}
void TouchMenu::SettingsMenu_ClickGraphics() {
  ShowDescription(3);
  Click();
}

// Options are 1 for difficulty, 2 for sensitivity and 3 for graphics; other values give empty
// details.
void TouchMenu::ShowDescription(int option) {
  lastClickedOption_ = option;
  UpdateDetailsText();
}

void TouchMenu::UpdateSensitivity() {
  if (nw::Slider* slider = actualSensitivitySlider_.get())
    sensitivity_ = nw::math::RoundHalfEven(slider->value() * 100) / 100;
  if (Player* p = playr_.get())
    if (auto* tc = p->gameObject().GetComponentInChildren<TouchControls>(true)) tc->SetTouchPadSpeed(sensitivity_);
  lastClickedOption_ = 2;
  UpdateDetailsText();
}

// Lines start empty, so when no option matches, or difficulty or graphics is chosen without a
// settings object, the old text is replaced by empty lines.
void TouchMenu::UpdateDetailsText() {
  DetailsLines lines;
  const Settings* s = settings_.get();
  if (lastClickedOption_ == 3 && s) lines = GraphicsDetails(s->graphics);
  if (lastClickedOption_ == 1 && s) lines = DifficultyDetails(s->difficulty);
  if (lastClickedOption_ == 2) lines = {"sensitivity", ShortText(sensitivity_), ""};
  details_.Show(lines);
}

// Without a settings object the points keep their current picture.
void TouchMenu::UpdateGraphicsPoints() {
  if (settings_) PointsSprites{{points1, points2, points3, points4, points5}}.Show(graphicsPoints_.get(), settings_->graphics);
}

void TouchMenu::UpdateDifficultyPoints() {
  if (settings_)
    PointsSprites{{points1, points2, points3, points4, points5}}.Show(difficultyPoints_.get(), settings_->difficulty);
}

// The touch controls return only if a menu hid them, and the flag is cleared so that the next
// opening looks at their state afresh. Pause(false) comes last and takes the pointer back for
// looking.
void TouchMenu::ContinueGame() {
  SetActive(pauseMenu, false);
  SetActive(canvas, false);
  if (touchControlsWereShown_) SetActive(touchControls, true);
  touchControlsWereShown_ = false;
  activeMenu_.reset();
  Click();
  Pause(false);
}

// Does not touch the time scale. It is set on the engine, so callers put it back to 1 before
// coming here.
void TouchMenu::Leave(const std::string& sceneName) {
  SetActive(loadingMenu, true);
  engine().scenes().LoadScene(sceneName);
}

void TouchMenu::ExitGame() {
  engine().SetTimeScale(1);
  Click();
  if (Player* p = playr_.get()) p->CloseEyes();
  // Exit is offered by more than one menu, so this hides whichever is open, not a named panel.
  SetActive(activeMenu_, false);
  Leave("MainMenu");
}

void TouchMenu::RestartGame() {
  SetActive(pauseMenu, false);
  // The settings are prepared before the scene load is asked for; the destination is the first
  // level in either case.
  if (Settings* s = settings_.get()) save_slots::NewGameTarget(*s);
  Click();
  engine().SetTimeScale(1);
  Leave("Level_1");
}

void TouchMenu::RetryGame() {
  SetActive(deathMenu, false);
  Click();
  engine().SetTimeScale(1);
  Settings* s = settings_.get();
  // Without a settings object there is no save to resume from, so the retry starts at the first
  // level.
  Leave(s ? save_slots::ResumeTarget(engine(), *s) : "Level_1");
}
