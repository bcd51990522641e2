/*
 * Switches between the pages under "Canvas" and carries the player's choices into the loading of a
 * level. Start gathers the child objects, reads the save slots and starts the sound fades; after
 * that the registered operations hide one page, show another and write into the shared Settings.
 * The slot pages leave the slot and the resume flag there, the mode pages the input flags, and
 * LoadGame picks the scene from it. LoadYourAsyncScene then plays the way out as one routine:
 * pages off, camera flight, black, arrival, load.
 */
#include "game/ui/MainMenu.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/xr/ScreenFade.h"
#include "game/flow/Settings.h"
#include "game/ui/FadeToImage.h"
#include "game/ui/Gamepad.h"
#include "game/ui/ListenerFade.h"
#include "game/ui/SaveSlots.h"

NW_REGISTER_COMPONENT(MainMenu)

void MainMenu::Describe(nw::TypeBuilder<MainMenu>& t) {
  t.Summary("The main menu: a room of the house seen through the menu camera, with the menu's pages in front of it.");
  t.Field("SaveGame1", &MainMenu::SaveGame1)
      .Field("SaveGame2", &MainMenu::SaveGame2)
      .Field("SaveGame3", &MainMenu::SaveGame3)
      .Field("DeleteBlock", &MainMenu::DeleteBlock)
      .Field("_ClickSound", &MainMenu::clickSound)
      .Field("_lastClickedOption", &MainMenu::lastClickedOption_)
      .Field("_Points1", &MainMenu::points1)
      .Field("_Points2", &MainMenu::points2)
      .Field("_Points3", &MainMenu::points3)
      .Field("_Points4", &MainMenu::points4)
      .Field("_Points5", &MainMenu::points5)
      .Field("hasGyroscope", &MainMenu::hasGyroscope)
      .Field("loadingScene", &MainMenu::loadingScene_)
      .Op("MainMenu_StartGame", &MainMenu::MainMenu_StartGame)
      .Op("MainMenu_Savegames", &MainMenu::MainMenu_Savegames)
      .Op("MainMenu_Settings", &MainMenu::MainMenu_Settings)
      .Op("MainMenu_Credits", &MainMenu::MainMenu_Credits)
      .Op("Credits_Back", &MainMenu::Credits_Back)
      .Op("MainMenu_Quit", &MainMenu::MainMenu_Quit)
      .Op("QuitConfirm_Yes", &MainMenu::QuitConfirm_Yes)
      .Op("QuitConfirm_No", &MainMenu::QuitConfirm_No)
      .Op("SettingsMenu_Back", &MainMenu::SettingsMenu_Back)
      .Op("SettingsMenu_Preferences", &MainMenu::SettingsMenu_Preferences)
      .Op("Preferences_Back", &MainMenu::Preferences_Back)
      .Op("OptionsMenu_Back", &MainMenu::OptionsMenu_Back)
      .Op("OptionsMenu_Start", &MainMenu::OptionsMenu_Start)
      .Op("SettingsMenu_GraphicsLeft", &MainMenu::SettingsMenu_GraphicsLeft)
      .Op("SettingsMenu_GraphicsRight", &MainMenu::SettingsMenu_GraphicsRight)
      .Op("SettingsMenu_DifficultyLeft", &MainMenu::SettingsMenu_DifficultyLeft)
      .Op("SettingsMenu_DifficultyRight", &MainMenu::SettingsMenu_DifficultyRight)
      .Op("SettingsMenu_ClickDifficulty", &MainMenu::SettingsMenu_ClickDifficulty)
      .Op("SettingsMenu_ClickLevel", &MainMenu::SettingsMenu_ClickLevel)
      .Op("SettingsMenu_ClickGraphics", &MainMenu::SettingsMenu_ClickGraphics)
      .Op("ShowDescription", &MainMenu::ShowDescription)
      .Op("SavegameMenu_Back", &MainMenu::SavegameMenu_Back)
      .Op("SavegameMenu_Block_1", &MainMenu::SavegameMenu_Block_1)
      .Op("SavegameMenu_Block_2", &MainMenu::SavegameMenu_Block_2)
      .Op("SavegameMenu_Block_3", &MainMenu::SavegameMenu_Block_3)
      .Op("SavegameMenu_DeleteBlock_1", &MainMenu::SavegameMenu_DeleteBlock_1)
      .Op("SavegameMenu_DeleteBlock_2", &MainMenu::SavegameMenu_DeleteBlock_2)
      .Op("SavegameMenu_DeleteBlock_3", &MainMenu::SavegameMenu_DeleteBlock_3)
      .Op("SavegameMenu_DeleteOpen", &MainMenu::SavegameMenu_DeleteOpen)
      .Op("SavegameMenu_DeleteYes", &MainMenu::SavegameMenu_DeleteYes)
      .Op("SavegameMenu_DeleteNo", &MainMenu::SavegameMenu_DeleteNo)
      .Op("SelectMenu_KeyboardMode", &MainMenu::SelectMenu_KeyboardMode)
      .Op("SelectMenu_StandardMode", &MainMenu::SelectMenu_StandardMode)
      .Op("SelectMenu_VRMode", &MainMenu::SelectMenu_VRMode)
      .Op("SelectMenu_VRModeManual", &MainMenu::SelectMenu_VRModeManual)
      .Op("SelectMenu_ErrorBack", &MainMenu::SelectMenu_ErrorBack)
      .Op("SelectMenu_Back", &MainMenu::SelectMenu_Back)
      .Op("VRMenu_NoInput", &MainMenu::VRMenu_NoInput)
      .Op("VRMenu_ButtonInput", &MainMenu::VRMenu_ButtonInput)
      .Op("VRMenu_GamepadInput", &MainMenu::VRMenu_GamepadInput)
      .Op("VRMenu_Back", &MainMenu::VRMenu_Back)
      .Op("GamepadMenu_Done", &MainMenu::GamepadMenu_Done)
      .Op("GamepadMenu_Back", &MainMenu::GamepadMenu_Back)
      .Op("SaveGameCheck", &MainMenu::SaveGameCheck)
      .Op("UpdateSaveSlots", &MainMenu::UpdateSaveSlots)
      .Op("LoadGame", &MainMenu::LoadGame);
}

// Paths start below "Canvas" and may go deeper, as "SavegameMenu/ConfirmDelete" does. A path that
// is not found gives null, and Show then does nothing.
nw::GameObject* MainMenu::Page(const char* path) const {
  nw::Transform* t = transform().Find(std::string("Canvas/") + path);
  return t ? &t->gameObject() : nullptr;
}

void MainMenu::Show(const char* path, bool on) const {
  if (nw::GameObject* g = Page(path)) g->SetActive(on);
}

void MainMenu::Click() {
  if (nw::AudioSource* fx = sfxSource_.get()) fx->PlayOneShot(clickSound);
}

namespace {
// Gives an empty Ref when the child is missing, so a scene may lack some of these objects; the
// code that uses them tests first.
template <class T>
nw::Ref<T> Below(const nw::Transform& root, const std::string& path) {
  nw::Transform* t = root.Find(path);
  return t ? nw::Ref<T>(t->gameObject().GetComponent<T>()) : nw::Ref<T>();
}

DetailsTexts DetailsBelow(const nw::Transform& root, const std::string& page) {
  const std::string d = "Canvas/" + page + "/Buttons/Details/";
  return {Below<nw::Text>(root, d + "DetailsHeadline"), Below<nw::Text>(root, d + "DetailsField1"),
          Below<nw::Text>(root, d + "DetailsField2")};
}
}  // namespace

void MainMenu::Start() {
  nw::Engine& e = engine();
  // The time scale is kept by the engine, so a value set before this scene, such as a pause, would
  // otherwise still hold in the menu.
  e.SetTimeScale(1);
  // Without a "Settings" object settings_ stays empty. The pages still switch, and LoadGame falls
  // back to a fixed scene.
  if (nw::GameObject* s = scene().FindWithTag("Settings")) settings_ = s->GetComponent<Settings>();
  const nw::Transform& root = transform();
  musicSource_ = Below<nw::AudioSource>(root, "MusicSource");
  sfxSource_ = Below<nw::AudioSource>(root, "FXSource");
  mainCam_ = nw::Camera::main(e);
  if (mainCam_) camAnimator_ = mainCam_->GetComponent<nw::Animator>();
  panel_ = Below<FadeToImage>(root, "Canvas/Panel");
  graphicsPoints1_ = Below<nw::Image>(root, "Canvas/SettingsMenu/Buttons/GraphicsPanel/GraphicsPoints");
  graphicsPoints2_ = Below<nw::Image>(root, "Canvas/OptionsMenu/Buttons/GraphicsPanel/GraphicsPoints");
  difficultyPoints1_ = Below<nw::Image>(root, "Canvas/SettingsMenu/Buttons/DifficultyPanel/DifficultyPoints");
  difficultyPoints2_ = Below<nw::Image>(root, "Canvas/OptionsMenu/Buttons/DifficultyPanel/DifficultyPoints");
  worldPoints_ = Below<nw::Image>(root, "Canvas/OptionsMenu/Buttons/WorldPanel/WorldPoints");
  details1_ = DetailsBelow(root, "OptionsMenu");
  details2_ = DetailsBelow(root, "SettingsMenu");
  // Fills the SaveGame flags that UpdateSaveSlots reads through SlotOccupied, so it has to run
  // first.
  SaveGameCheck();
  UpdateSaveSlots();
  if (Settings* s = settings_.get()) s->StopXR();
  // The menu is worked with a visible pointer.
  if (auto* input = nw::Input::Of(e)) input->SetPointerCaptured(false);
  FadeAudio(1, 6.5f);
  // ListenerFade starts from the volume it finds, so the listener is silenced before the fade up
  // to 1 is started.
  nw::AudioListener::SetVolume(0);
  FadeAudioListener(true, 1);
}

void MainMenu::OnDestroy() {
  // The pointer is free only while the menu shows; the level looks with it.
  if (auto* input = nw::Input::Of(engine())) input->SetPointerCaptured(true);
}

void MainMenu::MainMenu_StartGame() {
  Show("StartMenu", false);
  // With SmartphoneVR the player picks an input mode first; otherwise the options page comes
  // straight away.
  const bool select = settings_ && settings_->SmartphoneVR;
  Show(select ? "SelectMenu" : "OptionsMenu", true);
  // Tells OptionsMenu_Back where to return. On the other way in, SelectMenu_KeyboardMode sets it.
  if (!select) optionsFrom_ = "StartMenu";
  UpdateDifficultyPoints();
  UpdateGraphicsPoints();
  Click();
}

void MainMenu::MainMenu_Savegames() {
  Show("StartMenu", false);
  // Looks at the files again on each opening, so the page does not rely on what Start found.
  SaveGameCheck();
  UpdateSaveSlots();
  Show("SavegameMenu", true);
  Click();
}

void MainMenu::MainMenu_Settings() {
  Show("StartMenu", false);
  Show("SettingsMenu", true);
  // Forgets the option described last time; this comes before UpdateDetailsText, which reads it.
  lastClickedOption_ = 0;
  UpdateDetailsText();
  UpdateGraphicsPoints();
  UpdateDifficultyPoints();
  Click();
}

void MainMenu::MainMenu_Credits() {
  Show("StartMenu", false);
  Show("Credits", true);
  Click();
}

void MainMenu::Credits_Back() {
  Show("Credits", false);
  Show("StartMenu", true);
  Click();
}

void MainMenu::MainMenu_Quit() {
  // The question lies over the start page, which stays shown, so a "no" has only to hide the
  // question.
  Show("QuitConfirm", true);
  Click();
}

void MainMenu::QuitConfirm_Yes() {
  Click();
  engine().Quit();
}

void MainMenu::QuitConfirm_No() {
  Show("QuitConfirm", false);
  Click();
}

void MainMenu::SettingsMenu_Back() {
  // The arrows change the values in memory only; leaving the page is what saves them and applies
  // the graphics.
  if (Settings* s = settings_.get()) {
    s->SaveSettings();
    s->UpdateGraphics();
  }
  Show("SettingsMenu", false);
  Show("StartMenu", true);
  Click();
}

void MainMenu::SettingsMenu_Preferences() {
  Show("SettingsMenu", false);
  Show("PreferencesMenu", true);
  Click();
}

void MainMenu::Preferences_Back() {
  if (Settings* s = settings_.get()) s->SaveSettings();
  Show("PreferencesMenu", false);
  Show("SettingsMenu", true);
  Click();
}

void MainMenu::OptionsMenu_Back() {
  if (Settings* s = settings_.get()) {
    s->SaveSettings();
    s->UpdateGraphics();
  }
  Show("OptionsMenu", false);
  // Goes back to the page stored on the way in, either "StartMenu" or "SelectMenu".
  Show(optionsFrom_.c_str(), true);
  if (nw::Animator* a = camAnimator_.get()) a->CrossFade("MenuIdle", 0.08f);
  Click();
}

void MainMenu::OptionsMenu_Start() {
  Show("OptionsMenu", false);
  Click();
  LoadGame();
}

// Serves the arrows with -1 for left and 1 for right. The value changes first, because the points
// and the description are both drawn from Settings afterwards.
void MainMenu::ChangeGraphics(int by) {
  if (Settings* s = settings_.get()) s->graphics = StepSetting(s->graphics, by);
  UpdateGraphicsPoints();
  // Touching an arrow also selects its option, so the description follows the value just changed.
  lastClickedOption_ = static_cast<int>(MenuDetails::Graphics);
  UpdateDetailsText();
  Click();
}

void MainMenu::ChangeDifficulty(int by) {
  if (Settings* s = settings_.get()) s->difficulty = StepSetting(s->difficulty, by);
  UpdateDifficultyPoints();
  lastClickedOption_ = static_cast<int>(MenuDetails::Difficulty);
  UpdateDetailsText();
  Click();
}

void MainMenu::SettingsMenu_GraphicsLeft() { ChangeGraphics(-1); }
void MainMenu::SettingsMenu_GraphicsRight() { ChangeGraphics(1); }
void MainMenu::SettingsMenu_DifficultyLeft() { ChangeDifficulty(-1); }
void MainMenu::SettingsMenu_DifficultyRight() { ChangeDifficulty(1); }

void MainMenu::SettingsMenu_ClickDifficulty() {
  ShowDescription(static_cast<int>(MenuDetails::Difficulty));
  Click();
}
void MainMenu::SettingsMenu_ClickLevel() {
  ShowDescription(static_cast<int>(MenuDetails::World));
  Click();
}
void MainMenu::SettingsMenu_ClickGraphics() {
  ShowDescription(static_cast<int>(MenuDetails::Graphics));
  Click();
}

// Stores the option and redraws; ChangeGraphics and ChangeDifficulty redraw the same stored option
// after a step.
void MainMenu::ShowDescription(int option) {
  lastClickedOption_ = option;
  UpdateDetailsText();
}

void MainMenu::SavegameMenu_Back() {
  Show("SavegameMenu", false);
  Show("StartMenu", true);
  Click();
}

// Only records the choice and moves on to the mode page; the loading starts from a later page,
// where LoadGame reads both values back.
void MainMenu::SavegameMenu_Block(int slot) {
  Show("SavegameMenu", false);
  Show("SelectMenu", true);
  if (Settings* s = settings_.get()) {
    s->savegameSlot = slot;
    // Decides between resuming and a new game. It relies on the flags from the last SaveGameCheck,
    // which opening the page refreshes.
    s->loadNextStage = SlotOccupied(slot);
  }
  Click();
}

void MainMenu::SavegameMenu_DeleteBlock(int slot) {
  // Keeps the slot while the question is open, as SavegameMenu_DeleteYes takes no argument.
  DeleteBlock = slot;
  SavegameMenu_DeleteOpen();
  Click();
}

void MainMenu::SavegameMenu_DeleteOpen() { Show("SavegameMenu/ConfirmDelete", true); }

void MainMenu::SavegameMenu_DeleteYes() {
  DeleteSaveGame(DeleteBlock);
  // A resume of the slot just emptied would find nothing.
  if (Settings* s = settings_.get(); s && s->savegameSlot == DeleteBlock) s->loadNextStage = false;
  // Has to follow the delete, so that the flags, and the blocks drawn from them, show the slot as
  // empty.
  SaveGameCheck();
  UpdateSaveSlots();
  Show("SavegameMenu/ConfirmDelete", false);
  Click();
}

void MainMenu::SavegameMenu_DeleteNo() {
  Show("SavegameMenu/ConfirmDelete", false);
  Click();
}

void MainMenu::SelectMenu_KeyboardMode() {
  if (Settings* s = settings_.get()) {
    // The four input flags are written together in each mode, so nothing from an earlier pick
    // stays on.
    s->useKeyboard = true;
    s->useVR = s->useController = s->useVRTouch = false;
  }
  Show("SelectMenu", false);
  Show("SelectMenu/Error", false);
  // Difficulty and graphics are chosen before the game starts.
  Show("OptionsMenu", true);
  optionsFrom_ = "SelectMenu";
  UpdateDifficultyPoints();
  UpdateGraphicsPoints();
  Click();
}

void MainMenu::SelectMenu_StandardMode() {
  // Standard mode is the one with all four flags off. It goes straight to the loading, without the
  // options page that keyboard mode shows.
  if (Settings* s = settings_.get()) s->useKeyboard = s->useVR = s->useController = s->useVRTouch = false;
  Show("SelectMenu", false);
  Show("SelectMenu/Error", false);
  Click();
  LoadGame();
}

void MainMenu::SelectMenu_VRMode() {
  // Without a gyroscope the error appears over the mode page, which stays open beneath it.
  if (hasGyroscope) {
    Show("SelectMenu", false);
    Show("VRMenu", true);
  } else {
    Show("SelectMenu/Error", true);
  }
  Click();
}

// Opens the headset page without asking hasGyroscope, and closes the error in case it is showing.
void MainMenu::SelectMenu_VRModeManual() {
  Show("SelectMenu", false);
  Show("SelectMenu/Error", false);
  Show("VRMenu", true);
  Click();
}

void MainMenu::SelectMenu_ErrorBack() {
  Show("SelectMenu/Error", false);
  Click();
}

void MainMenu::SelectMenu_Back() {
  Show("SelectMenu", false);
  Show("StartMenu", true);
  Click();
}

namespace {
// Common to the three headset choices: the keyboard goes off and the rest is set outright, in the
// order headset, controller, touch. Missing settings are passed over, so the callers need no test
// of their own.
void SetMode(Settings* s, bool vr, bool controller, bool touch) {
  if (!s) return;
  s->useKeyboard = false;
  s->useVR = vr;
  s->useController = controller;
  s->useVRTouch = touch;
}
}  // namespace

void MainMenu::VRMenu_NoInput() {
  // Headset alone, with neither controller nor touch.
  SetMode(settings_.get(), true, false, false);
  Show("VRMenu", false);
  Click();
  LoadGame();
}

void MainMenu::VRMenu_ButtonInput() {
  // Headset with useVRTouch on and the controller off.
  SetMode(settings_.get(), true, false, true);
  Show("VRMenu", false);
  Click();
  LoadGame();
}

void MainMenu::VRMenu_GamepadInput() {
  Show("VRMenu", false);
  Show("VRGamepad", true);
  // The page is shown before its Gamepad begins the setup. The input flags stay as they were until
  // GamepadMenu_Done, so going back from here changes no mode.
  if (nw::GameObject* page = Page("VRGamepad"))
    if (auto* pad = page->GetComponent<Gamepad>()) pad->StartConfig();
  Click();
}

void MainMenu::VRMenu_Back() {
  Show("VRMenu", false);
  Show("SelectMenu", true);
  Click();
}

void MainMenu::GamepadMenu_Done() {
  // The only headset choice that turns the controller on; it is set once the setup page is
  // finished.
  SetMode(settings_.get(), true, true, false);
  Show("VRGamepad", false);
  Click();
  LoadGame();
}

void MainMenu::GamepadMenu_Back() {
  Show("VRGamepad", false);
  Show("VRMenu", true);
  Click();
}

// Answers from the stored flags without touching the files, so SaveGameCheck must have run since
// the last change. A number outside 1 to 3 counts as empty.
bool MainMenu::SlotOccupied(int slot) const {
  return slot == 1 ? SaveGame1 : slot == 2 ? SaveGame2 : slot == 3 ? SaveGame3 : false;
}

void MainMenu::SaveGameCheck() {
  SaveGame1 = save_slots::Occupied(engine(), 1);
  SaveGame2 = save_slots::Occupied(engine(), 2);
  SaveGame3 = save_slots::Occupied(engine(), 3);
}

void MainMenu::UpdateSaveSlots() {
  for (int n = 1; n <= save_slots::kSlots; ++n) {
    const std::string block = "SavegameMenu/Buttons/GameBlock_" + std::to_string(n);
    // A slot whose file cannot be read shows as a new game rather than as a save that fails.
    const std::optional<SaveTypeGame> game = SlotOccupied(n) ? save_slots::Read(engine(), n) : std::nullopt;
    // Exactly one of the two blocks shows for each slot, since both calls test the same value.
    Show((block + "_New").c_str(), !game);
    Show((block + "_Load").c_str(), game.has_value());
    // The date and time texts belong to the "_Load" block, so an empty slot has nothing more to
    // fill.
    if (!game) continue;
    const nw::Transform& root = transform();
    if (auto date = Below<nw::Text>(root, "Canvas/" + block + "_Load/GameDateTxt")) date->SetText(game->date);
    if (auto time = Below<nw::Text>(root, "Canvas/" + block + "_Load/GameTimeTxt")) time->SetText(game->time);
    if (auto played = Below<nw::Text>(root, "Canvas/" + block + "_Load/PlayTimeTxt"))
      played->SetText(SaveTypeGame::PlayTimeText(game->playSeconds));
  }
}

void MainMenu::UpdateDetailsText() {
  // Stays at its default when there are no settings or the chosen option is neither graphics nor
  // difficulty; both pages then show those default lines.
  DetailsLines lines;
  if (Settings* s = settings_.get()) {
    if (lastClickedOption_ == static_cast<int>(MenuDetails::Graphics)) lines = GraphicsDetails(s->graphics);
    if (lastClickedOption_ == static_cast<int>(MenuDetails::Difficulty)) lines = DifficultyDetails(s->difficulty);
  }
  details1_.Show(lines);
  details2_.Show(lines);
}

// Redraws the points of the settings page and the options page together, whichever is open, so
// both agree on the value when the player changes pages.
void MainMenu::UpdateGraphicsPoints() {
  if (!settings_) return;
  // The sprites go in from first to fifth, and that order has to match the steps of the setting.
  const PointsSprites p{{points1, points2, points3, points4, points5}};
  p.Show(graphicsPoints1_.get(), settings_->graphics);
  p.Show(graphicsPoints2_.get(), settings_->graphics);
}

void MainMenu::UpdateDifficultyPoints() {
  if (!settings_) return;
  const PointsSprites p{{points1, points2, points3, points4, points5}};
  p.Show(difficultyPoints1_.get(), settings_->difficulty);
  p.Show(difficultyPoints2_.get(), settings_->difficulty);
}

void MainMenu::DeleteSaveGame(int slot) { save_slots::Delete(engine(), slot); }

// Uses the resume target when loadNextStage is set and the new game target otherwise; without
// Settings it loads "Level_1".
void MainMenu::LoadGame() {
  Settings* s = settings_.get();
  if (!s) {
    StartRoutine(LoadYourAsyncScene("Level_1"));
    return;
  }
  StartRoutine(LoadYourAsyncScene(s->loadNextStage ? save_slots::ResumeTarget(engine(), *s)
                                                   : save_slots::NewGameTarget(*s)));
}

// sceneName is taken by value because the routine uses it long after the caller has returned.
nw::Routine MainMenu::LoadYourAsyncScene(std::string sceneName) {
  // LoadGame is reached from several pages, so all that may be open are hidden instead of passing
  // in the current one.
  for (const char* page : {"VRGamepad", "SelectMenu", "VRMenu", "StartMenu", "OptionsMenu"}) Show(page, false);
  if (FadeToImage* p = panel_.get()) p->setMinAlpha();
  // Replaces the rise begun in Start if that is still running. The waits before the arrival test
  // add up to 5.9 s, longer than this 5 s fade.
  FadeAudio(0, 5);
  if (nw::Animator* a = camAnimator_.get()) a->CrossFade("MenuGoToMap", 0.3f);
  co_await nw::Wait(0.1);
  if (nw::GameObject* yawn = scene().Find("Yawn"))
    if (auto* source = yawn->GetComponent<nw::AudioSource>()) source->Play();
  co_await nw::Wait(3.8);
  // The black begins 3.9 s of waiting after the flight was started, and the loading page follows
  // at once.
  if (nw::Camera* cam = mainCam_.get())
    if (auto* fade = cam->GetComponent<nw::ScreenFade>()) fade->FadeToBlack();
  Show("Loading2", true);
  co_await nw::Wait(2);
  // The level waits for the camera to arrive, however long the flight takes.
  auto arrived = nw::Until([this] {
    // Without an animator the camera counts as arrived, as the wait would otherwise have no end.
    nw::Animator* a = camAnimator_.get();
    return !a || a->IsName("MenuMapIdle");
  });
  co_await arrived;
  // Takes 1 s while the load begins after 0.1 s, so the sound is still going down as loading
  // starts.
  FadeAudioListener(false, 1);
  co_await nw::Wait(0.1);
  // Set before the load begins, so the registered loadingScene field already names the target
  // while it runs.
  loadingScene_ = sceneName;
  std::shared_ptr<nw::AsyncLoad> load = engine().scenes().LoadSceneAsync(sceneName);
  // Activation is allowed from the start: the menu ends with its scene when the level takes over.
  while (!load->isDone() && !load->failed()) co_await nw::NextFrame();
  if (load->failed()) nw::Log::Error("MainMenu: the scene " + sceneName + " does not load");
  Show("Loading2", false);
}

void MainMenu::FadeAudio(float _value, float _time) {
  // Start's rise takes 6.5 s and a quick player can begin loading within it; without the stop both
  // routines would write the music's volume every frame.
  StopRoutine(fadeAudioRoutine_);
  fadeAudioRoutine_ = StartRoutine(FadeAudioCoroutine(_value, _time));
}

void MainMenu::FadeAudioListener(bool _value, float _time) {
  // Same rule for the listener: the fade down at the end of the menu must not run against the fade
  // up from Start.
  StopRoutine(fadeAudioListenerRoutine_);
  fadeAudioListenerRoutine_ = StartRoutine(ListenerFade(&engine().time(), _value, _time));
}

nw::Routine MainMenu::FadeAudioCoroutine(float myValue, float myTime) {
  if (!musicSource_) co_return;
  // Starting from the present volume lets a fade that replaces another go on without a jump.
  const float from = musicSource_->volume();
  for (float t = 0; t < 1;) {
    // From 1 to 0 over 5 s, t is 0.5 after 2.5 s and the volume 0.5. The source is looked up again
    // each step, because it may have gone during the wait.
    if (nw::AudioSource* m = musicSource_.get()) m->SetVolume(from + (myValue - from) * t);
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / myTime;
  }
}
