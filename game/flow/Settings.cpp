/*
 * Keeps one settings object alive across scene loads, fills it from the store and pushes its
 * values into the engine. Awake first decides whether this object is the survivor; only then does
 * it note the screen's resolution and call LoadSettings, which ends in UpdateGraphics and, through
 * that, ApplyPreferences. SaveSettings takes the way back to the store, on pause and on quit. The
 * control mode, save slot, stage and timer are not part of the record and last only as long as the
 * object.
 */
#include "game/flow/Settings.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Telemetry.h"
#include "engine/input/Input.h"
#include "engine/persist/SaveStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/xr/XRManager.h"
#include "game/flow/BackKeyHandler.h"
#include "game/flow/SaveTypeSettings.h"
#include "game/flow/ScreenEffects.h"

NW_REGISTER_COMPONENT(Settings)

nw::Ref<Settings> Settings::settingsInstance;

namespace {
const char* kSettingsKey = "Settings";
// The comma expression registers the hook as a side effect of initialising this constant, so no
// other code has to call it; the value true itself means nothing.
const bool kHookRegistered =
    (nw::SceneManager::RunBeforeFirstSceneLoad(&Settings::OnRuntimeMethodBeforeSceneLoad), true);
}  // namespace

void Settings::Describe(nw::TypeBuilder<Settings>& t) {
  t.Summary(
      "The one object that lives for the whole run (name and tag \"Settings\"): difficulty, graphics, save slot, "
      "control mode, values handed between scenes, the play timer.");
  // The quoted name is what gets registered, and it differs from the member for savegameSlot,
  // ammunition, startTime and playTime. Renaming a member should leave the text as it is.
  t.Field("SmartphoneVR", &Settings::SmartphoneVR)
      .Field("OculusVR", &Settings::OculusVR)
      .Field("useVR", &Settings::useVR)
      .Field("useController", &Settings::useController)
      .Field("useVRTouch", &Settings::useVRTouch)
      .Field("useKeyboard", &Settings::useKeyboard)
      .Field("xAxis", &Settings::xAxis)
      .Field("yAxis", &Settings::yAxis)
      .Field("xAxisInv", &Settings::xAxisInv)
      .Field("yAxisInv", &Settings::yAxisInv)
      .Field("btnFire1", &Settings::btnFire1)
      .Field("btnFire2", &Settings::btnFire2)
      .Field("btnUp", &Settings::btnUp)
      .Field("btnDown", &Settings::btnDown)
      .Field("btnLeft", &Settings::btnLeft)
      .Field("btnRight", &Settings::btnRight)
      .Field("loadNextStage", &Settings::loadNextStage)
      .Field("difficulty", &Settings::difficulty)
      .Field("graphics", &Settings::graphics)
      .Field("worldsize", &Settings::worldsize)
      .Field("_SavegameSlot", &Settings::savegameSlot)
      .Field("actStage", &Settings::actStage)
      .Field("_Ammunition", &Settings::ammunition)
      .Field("mouseSensitivity", &Settings::mouseSensitivity)
      .Field("invertMouseY", &Settings::invertMouseY)
      .Field("fieldOfView", &Settings::fieldOfView)
      .Field("masterVolume", &Settings::masterVolume)
      .Field("musicVolume", &Settings::musicVolume)
      .Field("effectsVolume", &Settings::effectsVolume)
      .Field("subtitles", &Settings::subtitles)
      .Field("subtitleSize", &Settings::subtitleSize)
      .Field("viewBob", &Settings::viewBob)
      .Field("brightness", &Settings::brightness)
      .Field("keyForward", &Settings::keyForward)
      .Field("keyBack", &Settings::keyBack)
      .Field("keyLeft", &Settings::keyLeft)
      .Field("keyRight", &Settings::keyRight)
      .Field("keyRun", &Settings::keyRun)
      .Field("keyUse", &Settings::keyUse)
      .Field("showTouchControls", &Settings::showTouchControls)
      .Field("InitialResolutionActive", &Settings::InitialResolutionActive)
      .Field("_startTime", &Settings::startTime)
      .Field("_PlayTime", &Settings::playTime)
      .Op("LoadSettings", &Settings::LoadSettings)
      .Op("SaveSettings", &Settings::SaveSettings)
      .Op("UpdateGraphics", &Settings::UpdateGraphics)
      .Op("ApplyPreferences", &Settings::ApplyPreferences)
      .Op("StartXR", &Settings::StartXR)
      .Op("StopXR", &Settings::StopXR)
      .Op("StartTimer", &Settings::StartTimer)
      .Op("StopTimer", &Settings::StopTimer);
}

void Settings::OnRuntimeMethodBeforeSceneLoad() {
  nw::telemetry::DisableUsageAnalytics();
  nw::telemetry::DisableDeviceStatistics();
  nw::telemetry::DisableAnalyticsOnStartup();
  nw::telemetry::LimitUserTracking();
  nw::telemetry::DisablePerformanceReporting();
}

void Settings::Awake() {
  gameObject().DontDestroyOnLoad();
  if (!settingsInstance) {
    settingsInstance = this;
  } else if (settingsInstance.get() != this) {
    // A menu scene loaded again brings its own settings object. It must neither re-apply the
    // graphics set-up (the resolution would shrink a second time) nor be found by the other
    // components of that scene, which would bind to an object gone at the end of the frame.
    duplicate_ = true;
    // Dropping the tag takes effect at once, while the object itself stays until the frame ends;
    // duplicate_ keeps its update, pause and quit handlers idle until then.
    gameObject().SetTag("Untagged");
    scene().Destroy(&gameObject());
    return;
  }
  // Either headset kind implies useVR. This has to come before LoadSettings, because
  // UpdateGraphics picks the effects, MSAA and resolution by it.
  if (OculusVR || SmartphoneVR) useVR = true;
  nw::Engine& e = engine();
  if (auto* world = nw::RenderWorld::Of(e)) {
    const nw::Resolution r = world->screen().currentResolution();
    // Must be noted before LoadSettings: UpdateGraphics measures the current width against it and
    // scales from it.
    initialResolution = {r.width, r.height, r.refreshRate};
    world->screen().sleepTimeout = nw::Screen::kNeverSleep;
  }
  // The store's password and encryption are build settings of the store itself.
  LoadSettings();
  if (auto* store = nw::SaveStore::Of(e)) nw::Log::Info("Path : " + store->dataPath());
}

void Settings::OnDestroy() {
  // A duplicate being destroyed comes through here as well and must not clear the reference to the
  // survivor.
  if (settingsInstance.get() == this) settingsInstance.reset();
}

void Settings::LoadSettings() {
  auto* store = nw::SaveStore::Of(engine());
  // With no store, no record or a failed load, the fields keep the values they have, and those are
  // still applied below.
  if (store && store->Exists(kSettingsKey)) {
    nw::SaveRecord record;
    if (store->Load(kSettingsKey, record)) {
      const SaveTypeSettings s = SaveTypeSettings::FromRecord(record);
      graphics = static_cast<GraphicsLevel>(s.graphics);
      difficulty = static_cast<Difficulty>(s.difficulty);
      worldsize = s.world;
      mouseSensitivity = s.mouseSensitivity;
      invertMouseY = s.invertMouseY;
      s.prefs.CopyTo(*this);
      showTouchControls = s.showTouchControls;
    }
  }
  UpdateGraphics();
}

void Settings::SaveSettings() {
  auto* store = nw::SaveStore::Of(engine());
  if (!store) return;
  SaveTypeSettings s;
  s.graphics = static_cast<int>(graphics);
  // A held difficulty is swapped for the saved one only while it is still in force. With 2 saved
  // and 3 held for the run, the record gets 2; once the player picks 1, it gets 1.
  const bool held = heldDifficulty_ && heldDifficulty_->forRun == difficulty;
  s.difficulty = static_cast<int>(held ? heldDifficulty_->saved : difficulty);
  s.world = worldsize;
  s.mouseSensitivity = mouseSensitivity;
  s.invertMouseY = invertMouseY;
  s.prefs.CopyFrom(*this);
  s.showTouchControls = showTouchControls;
  store->Save(kSettingsKey, s.ToRecord());
}

void Settings::HoldDifficultyForRun(Difficulty forRun) {
  // Takes the current difficulty as the saved one, so it must run after LoadSettings and before
  // the assignment below.
  heldDifficulty_ = HeldDifficulty{forRun, difficulty};
  difficulty = forRun;
}

// Each of the three parts is skipped when its target does not exist yet, so a camera that appears
// later is not touched until the next call.
void Settings::ApplyPreferences() {
  nw::Engine& e = engine();
  // The player's view only: the menu camera keeps its own framing.
  if (nw::Camera* cam = nw::Camera::main(e); cam && scene().FindWithTag("Playr")) cam->fieldOfView = fieldOfView;
  if (auto* audio = e.Get<nw::AudioSystem>()) audio->SetMix(masterVolume, musicVolume, effectsVolume);
  if (auto* world = nw::RenderWorld::Of(e)) world->settings().ambient.brightness = brightness;
}

void Settings::UpdateGraphics() {
  nw::Engine& e = engine();
  ApplyPreferences();
  if (nw::Camera* cam = nw::Camera::main(e)) cam->allowMSAA = !useVR;
  auto* world = nw::RenderWorld::Of(e);
  const int level = static_cast<int>(graphics);
  // Sets the level only when it differs, so repeated calls do not apply the same one again.
  if (world && world->quality().level() != level) world->quality().SetLevel(level, true);
  // In headset play only the effect set drops to VeryLow; the quality level above still follows
  // the player's choice.
  if (auto* effects = GetComponent<ScreenEffects>()) effects->SetProfileNumber(useVR ? GraphicsLevel::VeryLow : graphics);

  if (!world) return;
  nw::Screen* screen = &world->screen();
  const int w = screen->currentResolution().width;
  const int w0 = initialResolution.width, h0 = initialResolution.height;
  if (useVR || graphics != GraphicsLevel::VeryLow) {
    // The flag and the width test together keep a repeated call from switching the resolution
    // again.
    if (w != w0 && !InitialResolutionActive) {
      InitialResolutionActive = true;
      screen->SetResolution(w0, h0, true);
    }
  } else if (w == w0 && InitialResolutionActive) {
    // Only VeryLow outside headset play shrinks the picture, to 0.7 of each side: 1920 x 1080
    // becomes 1344 x 756. Clearing the flag stops a second call from shrinking it further, and
    // scaling from the initial size keeps the factors from piling up.
    InitialResolutionActive = false;
    screen->SetResolution(nw::math::RoundToInt(static_cast<float>(w0) * 0.7f),
                          nw::math::RoundToInt(static_cast<float>(h0) * 0.7f), true);
  }
}

// Returns before the headset runs; the routine carries on over later frames.
void Settings::StartXR() { StartRoutine(StartXRRoutine()); }

nw::Routine Settings::StartXRRoutine() {
  nw::Log::Info("Initializing XR...");
  auto* xr = nw::XRManager::Of(engine());
  if (!xr) co_return;
  xr->InitializeLoader();
  // The loader initialises over several frames, so the routine checks back until it is done
  // instead of blocking the game.
  auto loaded = nw::Until([xr] { return xr->isInitializationComplete(); });
  co_await loaded;
  // Completion only says that the attempt has ended; without an active loader it failed, and there
  // are no subsystems to start.
  if (!xr->activeLoader()) {
    nw::Log::Error("Initializing XR Failed. Check Editor or Player log for details.");
    co_return;
  }
  nw::Log::Info("Starting XR...");
  xr->StartSubsystems();
}

void Settings::StopXR() {
  // Every touch-play level stops the runtime; only one that was started has anything to say.
  auto* xr = nw::XRManager::Of(engine());
  // Has to be read before the loader is shut down below, and is kept for the closing line.
  const bool started = xr && (xr->isInitializing() || xr->isInitializationComplete());
  if (started) nw::Log::Info("Stopping XR...");
  if (xr) {
    // The subsystems belong to the loader, so they stop before it goes.
    xr->StopSubsystems();
    xr->DeinitializeLoader();
  }
  if (started) nw::Log::Info("XR stopped completely.");
  if (nw::Camera* cam = nw::Camera::main(engine())) cam->ResetAspect();
}

void Settings::StartTimer() { startTime = static_cast<float>(engine().time().time); }

// Leaves startTime alone, so a later call replaces playTime with the span up to that moment.
void Settings::StopTimer() { playTime = static_cast<float>(engine().time().time) - startTime; }

namespace {
// The play time as whole milliseconds, the way a time span would hold it.
long long PlayMilliseconds(float playTime) { return std::llround(static_cast<double>(playTime) * 1000.0); }
}  // namespace

float Settings::GetPlayTimeMinutes() const {
  // Minutes past the full hour, as the end screen has always shown them.
  return static_cast<float>((PlayMilliseconds(playTime) / 60000) % 60);
}

float Settings::GetPlayTimeSeconds() const {
  // Cuts to whole seconds where PlayTimeText::Format rounds: 59.9 gives 59 here and 1:00 there. A
  // time of 3725.4 gives 5 here and 2 from GetPlayTimeMinutes, the full hour being dropped.
  return static_cast<float>((PlayMilliseconds(playTime) / 1000) % 60);
}

void Settings::Update() {
  // A duplicate may still be updated before it is gone, and must not answer the back key a second
  // time.
  if (duplicate_) return;
  auto* input = nw::Input::Of(engine());
  // A menu in the scene answers the back key itself (and asks before quitting).
  if (input && input->GetKeyDown(nw::KeyCode::Escape) && !OculusVR &&
      scene().FindObjectsOfType<BackKeyHandler>(true).empty())
    engine().Quit();
}

void Settings::OnApplicationPause(bool paused) {
  // Saves on the way into the pause, not on return: a mobile system may end a paused app without a
  // quit call.
  if (paused && !duplicate_) SaveSettings();
}

void Settings::OnApplicationQuit() {
  // Quitting in the editor leaves the stored record alone; a pause there still writes it.
  if (!duplicate_ && !engine().config().isEditor) SaveSettings();
}
