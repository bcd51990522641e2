// The settings object: what it keeps between runs, how it applies the graphics level, its one
// instance across scene loads, the headset runtime, the play timer and the back key.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Telemetry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/persist/SaveStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/xr/XRManager.h"
#include "game/flow/SaveTypeSettings.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {
namespace {

// Builds a menu scene of two objects, the settings and the main camera, and loads it into a fresh
// world for each case. The fields are JSON pasted after the component's name, without a leading
// comma. A saved record, a screen size or a held graphics level is put in place before LoadMenu,
// because the settings read and apply them during the load. The tests then work on
// Settings::instance() and look for the effects in the render world, the headset manager, the log
// and the save store.
std::string MenuJson(const std::string& fields = "") {
  return R"({ "objects": [
    { "name": "Settings", "tag": "Settings", "components": [ { "component": "Settings")" +
         (fields.empty() ? "" : ", " + fields) + R"( } ] },
    { "name": "Main Camera", "tag": "MainCamera", "components": [ { "component": "Camera" } ] } ] })";
}

// An ASSERT returns only from the function it stands in, so a failed load ends this helper and is
// reported, while the calling test runs on.
void LoadMenu(TestWorld& w, const std::string& fields = "") {
  std::string error;
  ASSERT_TRUE(w.LoadScene(MenuJson(fields), &error, "MainMenu")) << error;
}

TEST(Settings, TelemetryIsSwitchedOffBeforeTheFirstScene) {
  TestWorld w;
  LoadMenu(w);
  const std::vector<std::string> expected = {"DisableUsageAnalytics", "DisableDeviceStatistics",
                                             "DisableAnalyticsOnStartup", "LimitUserTracking",
                                             "DisablePerformanceReporting"};
  // The whole list is compared, so the order counts, and a missing or repeated call fails.
  EXPECT_EQ(telemetry::calls(), expected);
}

TEST(Settings, ACleanDeviceUsesTheDefaultsAndWritesThemOnPauseAndQuit) {
  TestWorld w;
  LoadMenu(w);
  Settings* s = Settings::instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->difficulty, Difficulty::Medium);
  EXPECT_EQ(s->graphics, GraphicsLevel::Low);
  EXPECT_EQ(s->worldsize, 1);
  EXPECT_EQ(RenderWorld::Of(w.engine())->quality().level(), 1);
  EXPECT_TRUE(w.log().Contains("Path : " + w.dataDir()));
  SaveStore& store = *SaveStore::Of(w.engine());
  // Loading writes nothing by itself, so the records read below come from the pause and the quit.
  EXPECT_FALSE(store.Exists("Settings"));
  s->difficulty = Difficulty::Horror;
  w.Step();
  w.engine().SendApplicationPause(true);
  SaveRecord r;
  ASSERT_TRUE(store.Load("Settings", r));
  EXPECT_EQ(SaveTypeSettings::FromRecord(r).difficulty, 4);
  // A second field is changed after the pause, so that the 3 read back proves that quitting wrote
  // again.
  s->graphics = GraphicsLevel::High;
  w.engine().SendApplicationQuit();
  ASSERT_TRUE(store.Load("Settings", r));
  EXPECT_EQ(SaveTypeSettings::FromRecord(r).graphics, 3);
}

// The graphics level given on the command line holds for the run over the saved one, which the
// settings keep and write back unchanged.
TEST(Settings, ACommandLineGraphicsLevelHoldsOverTheSavedOne) {
  TestWorld w;
  SaveTypeSettings saved;
  saved.graphics = 1;
  ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Settings", saved.ToRecord()));
  QualitySettings& quality = RenderWorld::Of(w.engine())->quality();
  // Held before the load, so the saved level 1 is already overruled when the settings first apply
  // it.
  quality.HoldLevel(4);
  LoadMenu(w);
  w.Step();
  EXPECT_EQ(Settings::instance()->graphics, GraphicsLevel::Low);
  EXPECT_EQ(quality.level(), 4);
  // Applying the graphics again must not slip back to the saved level either.
  Settings::instance()->UpdateGraphics();
  EXPECT_EQ(quality.level(), 4);
  w.engine().SendApplicationQuit();
  SaveRecord r;
  ASSERT_TRUE(SaveStore::Of(w.engine())->Load("Settings", r));
  // Still 1: the held 4 reaches the renderer but not the settings' own field, which is what gets
  // written.
  EXPECT_EQ(SaveTypeSettings::FromRecord(r).graphics, 1);
}

// A difficulty given for one run (--difficulty) plays but is not saved; one the player then picks
// in a menu is.
TEST(Settings, ADifficultyForTheRunKeepsTheSavedOneUntilThePlayerPicksAnother) {
  TestWorld w;
  SaveTypeSettings saved;
  saved.difficulty = 1;
  ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Settings", saved.ToRecord()));
  LoadMenu(w);
  Settings& s = *Settings::instance();
  s.HoldDifficultyForRun(Difficulty::Horror);
  EXPECT_EQ(s.difficulty, Difficulty::Horror);
  // Saves and then reads the record back, so the checks see what the store holds and not the
  // field, which says Horror all along in the first one.
  auto savedDifficulty = [&] {
    s.SaveSettings();
    SaveRecord r;
    EXPECT_TRUE(SaveStore::Of(w.engine())->Load("Settings", r));
    return SaveTypeSettings::FromRecord(r).difficulty;
  };
  EXPECT_EQ(savedDifficulty(), 1);
  // A plain assignment ends the hold without a further call: the written value goes from 1 to 3.
  s.difficulty = Difficulty::Hard;  // picked in the pause menu's settings
  EXPECT_EQ(savedDifficulty(), 3);
}

// Each bad value falls back alone, and the good ones beside it are kept. Difficulty 7 becomes 2,
// graphics -1 becomes 1 and world 99 becomes 1, while the 0 and 4 at the ends of the range pass
// unchanged.
TEST(Settings, StoredValuesComeBackAndImpossibleOnesFallBack) {
  struct Case {
    int difficulty, graphics, world;
    int expectDifficulty, expectGraphics, expectWorld;
    bool warned;
  } cases[] = {
      {4, 0, 3, 4, 0, 3, false},
      {7, 2, 1, 2, 2, 1, true},
      {1, -1, 1, 1, 1, 1, true},
      {0, 4, 99, 0, 4, 1, true},
  };
  for (const auto& c : cases) {
    TestWorld w;
    // The record is filled key by key, so values that no Difficulty or GraphicsLevel has can be
    // stored.
    SaveRecord r;
    r.Set("_Difficulty", c.difficulty);
    r.Set("_Graphics", c.graphics);
    r.Set("_World", c.world);
    ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Settings", r));
    LoadMenu(w);
    Settings* s = Settings::instance();
    EXPECT_EQ(static_cast<int>(s->difficulty), c.expectDifficulty);
    EXPECT_EQ(static_cast<int>(s->graphics), c.expectGraphics);
    EXPECT_EQ(s->worldsize, c.expectWorld);
    EXPECT_EQ(RenderWorld::Of(w.engine())->quality().level(), c.expectGraphics);
    bool warned = false;
    // Both the level and the text have to match, and the row with only good values must give no
    // such warning.
    for (const auto& e : w.log().entries())
      if (e.level == LogLevel::Warning && e.text.find("out of range") != std::string::npos) warned = true;
    EXPECT_EQ(warned, c.warned);
  }
}

TEST(Settings, AnUnreadableRecordLeavesTheDefaults) {
  TestWorld w;
  SaveRecord r;
  // Not the default, so a damaged record that was believed would show up as Horror instead of
  // Medium.
  r.Set("_Difficulty", 4);
  SaveStore& store = *SaveStore::Of(w.engine());
  ASSERT_TRUE(store.Save("Settings", r));
  {
    // Opened for update without truncating: one byte near the end is overwritten and the length
    // stays the same.
    std::FILE* f = std::fopen(store.PathOf("Settings").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, -3, SEEK_END);
    std::fputc(0x5a, f);
    std::fclose(f);
  }
  // Read after the damage, to compare the kept copy byte for byte with what the settings found.
  const auto damaged = [&] {
    std::ifstream in(store.PathOf("Settings"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  LoadMenu(w);
  EXPECT_EQ(Settings::instance()->difficulty, Difficulty::Medium);
  EXPECT_EQ(RenderWorld::Of(w.engine())->quality().level(), 1);
  // Quitting writes fresh settings, but the damaged file is kept beside them, with a line.
  w.Step();
  w.engine().SendApplicationQuit();
  EXPECT_TRUE(w.log().Contains("SaveStore: kept the unreadable Settings.nws as Settings.nws.damaged"));
  std::ifstream kept(store.PathOf("Settings").string() + ".damaged", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
  SaveRecord fresh;
  // The fresh record takes the old name and can be read again.
  EXPECT_TRUE(store.Load("Settings", fresh));
}

// Level 0 scales each side by 0.7: 1920 gives 1344 and 1080 gives 756. InitialResolutionActive is
// true while the full size is in use; clearing it on the drop keeps a second update from scaling
// 1344 down again, and leaving level 0 brings back the full size and the flag.
TEST(Settings, TheResolutionDropsAtLevelZeroAndComesBack) {
  TestWorld w;
  Screen& screen = RenderWorld::Of(w.engine())->screen();
  screen.SetResolution(1920, 1080, true);
  LoadMenu(w, "\"InitialResolutionActive\": true");
  Settings* s = Settings::instance();
  s->graphics = GraphicsLevel::VeryLow;
  s->UpdateGraphics();
  EXPECT_EQ(screen.width(), 1344);
  EXPECT_EQ(screen.height(), 756);
  EXPECT_FALSE(s->InitialResolutionActive);
  s->UpdateGraphics();  // already reduced: nothing more
  EXPECT_EQ(screen.width(), 1344);
  s->graphics = GraphicsLevel::Medium;
  s->UpdateGraphics();
  EXPECT_EQ(screen.width(), 1920);
  EXPECT_EQ(screen.height(), 1080);
  EXPECT_TRUE(s->InitialResolutionActive);
}

TEST(Settings, WithoutTheFlagLevelZeroKeepsTheResolutionAndHeadsetPlayNeverDrops) {
  // Each entry lacks one condition for the drop: the first has no InitialResolutionActive, the
  // second has it but plays in a headset.
  for (const char* fields : {"\"graphics\": 0", "\"useVR\": true, \"InitialResolutionActive\": true"}) {
    TestWorld w;
    Screen& screen = RenderWorld::Of(w.engine())->screen();
    screen.SetResolution(1920, 1080, true);
    LoadMenu(w, fields);
    Settings::instance()->graphics = GraphicsLevel::VeryLow;
    Settings::instance()->UpdateGraphics();
    EXPECT_EQ(screen.width(), 1920) << fields;
  }
}

// Setting OculusVR is enough to turn useVR on, and the main camera's multisampling is the opposite
// of it.
TEST(Settings, HeadsetPlayHasNoMultisampling) {
  for (bool vr : {false, true}) {
    TestWorld w;
    LoadMenu(w, vr ? "\"OculusVR\": true" : "");
    EXPECT_EQ(Settings::instance()->useVR, vr);
    EXPECT_EQ(Camera::main(w.engine())->allowMSAA, !vr);
  }
}

TEST(Settings, ASecondSettingsObjectIsGoneAfterItsFrameAndChangesNothing) {
  TestWorld w;
  Screen& screen = RenderWorld::Of(w.engine())->screen();
  screen.SetResolution(1920, 1080, true);
  LoadMenu(w, "\"InitialResolutionActive\": true, \"graphics\": 0");
  Settings* first = Settings::instance();
  // The resolution, difficulty and slot are all moved away from what the scene gives, so that a
  // second object taking over would be noticed.
  first->graphics = GraphicsLevel::VeryLow;
  first->UpdateGraphics();
  ASSERT_EQ(screen.width(), 1344);
  first->difficulty = Difficulty::Horror;
  first->savegameSlot = 3;
  // This scene brings its own settings object with the flag set, which would shrink 1344 once more
  // if it were allowed to apply its graphics.
  LoadMenu(w, "\"InitialResolutionActive\": true");  // the menu scene again
  EXPECT_EQ(Settings::instance(), first);
  EXPECT_EQ(w.scene().FindWithTag("Settings"), &first->gameObject());
  EXPECT_EQ(screen.width(), 1344);  // not reduced a second time
  w.Step();
  // Counted only after a step, since the extra object goes with its frame; the instance and the
  // tag lookup have to give the first one even before that.
  EXPECT_EQ(w.scene().FindObjectsOfType<Settings>(true).size(), 1u);
  EXPECT_EQ(Settings::instance()->difficulty, Difficulty::Horror);
  EXPECT_EQ(Settings::instance()->savegameSlot, 3);
}

// Minutes leave out full hours: 3725.4 s is 1 h 2 min 5 s and gives 2 and 5. The time is rounded
// before it is split, so 59.9996 s gives 1 and 0 and not 0 and 60.
TEST(Settings, PlayTimer) {
  TestWorld w;
  LoadMenu(w);
  Settings* s = Settings::instance();
  struct Case {
    float seconds;
    float minutes, secs;
  } cases[] = {{3725.4f, 2, 5}, {59.9996f, 1, 0}, {61.0f, 1, 1}, {0.0f, 0, 0}};
  for (const auto& c : cases) {
    s->playTime = c.seconds;
    EXPECT_EQ(s->GetPlayTimeMinutes(), c.minutes) << c.seconds;
    EXPECT_EQ(s->GetPlayTimeSeconds(), c.secs) << c.seconds;
  }
  // The last row left playTime at 0, so the two seconds below are the timer's own.
  s->StartTimer();
  w.StepSeconds(2);
  s->StopTimer();
  EXPECT_NEAR(s->playTime, 2.0f, 0.02f);
}

TEST(Settings, TheBackKeyQuitsExceptOnTheStandaloneHeadset) {
  for (bool oculus : {false, true}) {
    TestWorld w;
    LoadMenu(w, oculus ? "\"OculusVR\": true" : "");
    w.Step();
    // Parsed before it is handed over, because SetBackend takes ownership of the script and the
    // pointer here is empty afterwards.
    auto script = std::make_unique<ScriptedInput>();
    std::string error;
    ASSERT_TRUE(script->Parse("0 tap Escape\n", "back.txt", error)) << error;
    w.input().SetBackend(std::move(script));
    w.Step();
    EXPECT_EQ(w.engine().quitRequested(), !oculus);
  }
}

TEST(Settings, HeadsetRuntimeStartsOverFramesAndStopsWithItsLines) {
  TestWorld w;
  LoadMenu(w);
  Settings* s = Settings::instance();
  s->StartXR();
  EXPECT_TRUE(w.log().Contains("Initializing XR..."));
  // Starting is spread over frames, so the subsystems are looked at only after ten of them.
  // Stopping needs no step: both of its lines are there when StopXR returns.
  w.Step(10);
  EXPECT_TRUE(w.log().Contains("Starting XR..."));
  EXPECT_TRUE(XRManager::Of(w.engine())->subsystemsRunning());
  s->StopXR();
  const int stopping = w.log().IndexOf("Stopping XR...");
  EXPECT_GE(stopping, 0);
  EXPECT_GT(w.log().IndexOf("XR stopped completely."), stopping);
  EXPECT_FALSE(XRManager::Of(w.engine())->subsystemsRunning());
  s->StopXR();  // again: harmless, and silent, as for a runtime never started
  EXPECT_EQ(w.log().Count("Stopping XR..."), 1);
  EXPECT_EQ(w.log().Count("XR stopped completely."), 1);
}

TEST(Settings, AHeadsetRuntimeWithoutLoaderLogsTheErrorAndStartsNothing) {
  TestWorld w;
  LoadMenu(w);
  // Cleared before the start is asked for; the ten frames below leave time for a start that should
  // not come to show itself.
  XRManager::Of(w.engine())->headsetPresent = false;
  Settings::instance()->StartXR();
  w.Step(10);
  EXPECT_TRUE(w.log().Contains("Initializing XR Failed. Check Editor or Player log for details."));
  EXPECT_FALSE(w.log().Contains("Starting XR..."));
  EXPECT_FALSE(XRManager::Of(w.engine())->subsystemsRunning());
}

}  // namespace
}  // namespace nw::test
