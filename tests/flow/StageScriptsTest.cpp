// The story's stage scripts: the wake-up voices and the play timer, the escape's 27 s timeline
// to the end menu or the end scene, resuming into the escape, and the hops to other scenes.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/persist/SaveStore.h"
#include "game/flow/InLevelMenu.h"
#include "game/flow/SaveTypeGame.h"
#include "game/flow/SaveTypePlayer.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {

// The end and death menus as the director sees them.
class FakeEndMenu : public Component, public InLevelMenu {
  NW_COMPONENT(FakeEndMenu)
 public:
  // Only counts the calls, so a test can tell that the end menu was asked for once, and no menu
  // has to exist.
  void LoadDeathMenu() override { ++deathMenus; }
  void LoadGameEndMenu() override { ++endMenus; }
  int deathMenus = 0, endMenus = 0;
};
// Registered so that the scene text in StoryObjects can name it as a component.
NW_REGISTER_COMPONENT(FakeEndMenu)

namespace {

// playOnAwake is off, so a source that plays was started by a stage script. The clip is registered
// as 60 s long and outlasts the escape, so one that has gone quiet was stopped.
std::string Audio(const std::string& name) {
  return R"({ "name": ")" + name + R"(", "components": [ { "component": "AudioSource", "clip": "long",
      "volume": 0.8, "playOnAwake": false } ] })";
}

// The voices, the outside sounds and the escape set: a bicycle with its model and the doors, each
// with an animator of the states the escape plays.
std::string StoryObjects(bool withEscape) {
  std::string s = Audio("WakeUp1_1") + ", " + Audio("WakeUp1_2") + ", " + Audio("OutsideSFX") + ", " +
                  Audio("Bike") + ", " + Audio("EndDoor") + ", " + Audio("Win") + ", " + Audio("Outside") +
                  R"(, { "name": "RandomSFX" }, { "name": "Menu", "components": [ { "component": "FakeEndMenu" } ] })";
  // Without the escape set the sounds and the menu stay, so the timeline can still be run with no
  // bicycle to ride.
  if (withEscape)
    s += R"(, { "name": "Escape", "position": [30, 0, 0], "children": [
        { "name": "Bicycle", "components": [ { "component": "Animator", "controller": "TestBicycle" } ],
          "children": [ { "name": "Model", "components": [ { "component": "Animator", "controller": "TestBicycleModel" } ] } ] },
        { "name": "Doors", "components": [ { "component": "Animator", "controller": "TestDoors" } ] } ] })";
  return s;
}

// Called before LoadLevel, since the story objects refer to these clips and controllers by name.
void RegisterStoryAssets(TestWorld& w) {
  auto* audio = w.engine().Get<AudioSystem>();
  audio->RegisterClip("long", 60);
  auto* anim = w.engine().Get<AnimationSystem>();
  std::string error;
  for (auto [name, states] : {std::pair{"TestBicycle", R"(["bicycle_Platform_Idle2", "bicycle_Platform_Start"])"},
                              std::pair{"TestBicycleModel", R"(["Bicycle_Start"])"},
                              std::pair{"TestDoors", R"(["EscapeDoor_Start"])"}}) {
    Json desc = Json::parse(R"({ "states": [] })");
    // The tests read only the names of the states. Looping keeps a one-second state going however
    // long the timeline stays in it.
    for (const auto& st : Json::parse(states)) desc["states"].push_back({{"name", st}, {"length", 1}, {"loop", true}});
    ASSERT_TRUE(anim->RegisterController(name, desc, &error)) << error;
  }
}

// A level ready for a stage script: the assets are registered, the level is loaded and run for a
// second, and only then is the fake menu handed to the director. Tests take now() as their zero
// and give times from there.
struct StoryLevel {
  TestWorld w;
  FakeEndMenu* menu = nullptr;
  StoryLevel(bool withSettings, const std::string& settingsFields = "", int stage = -1, bool withEscape = true) {
    RegisterStoryAssets(w);
    LoadLevel(w, {.withSettings = withSettings, .settingsFields = settingsFields, .stage = stage,
                  .extraObjects = StoryObjects(withEscape)});
    // Moved below Objects, the path under which the tests look for the bicycle and the doors.
    // There is nothing to move when the level was built without the escape.
    if (GameObject* escape = w.Find("Escape")) escape->transform().SetParent(&w.Find("Objects")->transform());
    menu = w.Find("Menu")->GetComponent<FakeEndMenu>();
    w.StepSeconds(1);
    StagesOf(w)->touchMenu = menu;  // after the director's start, which looks below the player
  }
  double now() { return w.engine().time().time; }
  // Steps until at least the given time after the start. The small allowance keeps rounding in the
  // summed frame times from costing an extra frame, and because times count from one zero,
  // overshoot does not add up.
  void StepTo(double from, double seconds) {
    while (now() < from + seconds - 1e-9) w.Step();
  }
  bool Playing(const std::string& name) { return SourceOf(w, name)->isPlaying(); }
  const std::string& State(const std::string& path) {
    return w.Find(path)->GetComponent<Animator>()->currentStateName();
  }
};

TEST(Stage1, WakeUpVoicesAndThePlayTimer) {
  for (bool withSettings : {true, false}) {
    SCOPED_TRACE(withSettings);
    StoryLevel l(withSettings);
    // A value the clock cannot give, so it is plain that the stage has written the start time.
    if (withSettings) Settings::instance()->startTime = -5;
    const double t0 = l.now();
    StagesOf(l.w)->NextStage(1);
    EXPECT_TRUE(l.Playing("WakeUp1_1"));
    // Read before any frame has passed: the voice already plays, but at 0 and not at the 0.8 its
    // source was given.
    EXPECT_FLOAT_EQ(SourceOf(l.w, "WakeUp1_1")->volume(), 0) << "fading in over 0.6 s";
    if (withSettings) {
      EXPECT_FLOAT_EQ(Settings::instance()->startTime, static_cast<float>(t0));
    }
    // The second voice is due 9 s after the stage begins, so it is looked for just before and just
    // after.
    l.StepTo(t0, 8.9);
    EXPECT_FALSE(l.Playing("WakeUp1_2"));
    l.StepTo(t0, 9.05);
    EXPECT_TRUE(l.Playing("WakeUp1_2"));
  }
}

// Walks along the timeline and checks most events on both sides of their moment, 0.05 s before and
// after. An event that comes early fails as surely as a late one.
TEST(Stage3, TheEscapeTimelineEndsInTheEndMenuInTouchPlay) {
  StoryLevel l(true);
  // Puts the start of the timer 100 s into the past, so stopping it at once should give a play
  // time of 100.
  Settings::instance()->startTime = static_cast<float>(l.now()) - 100;
  const double t0 = l.now();
  ManagementOf(l.w)->GoToStage(3);
  EXPECT_NEAR(Settings::instance()->playTime, 100, 0.01) << "the timer stops as the escape begins";
  EXPECT_FALSE(PlayerOf(l.w)->isMoving);
  EXPECT_FALSE(l.w.Find("Player/Interface")->activeSelf()) << "the on-screen interface goes";
  l.StepTo(t0, 0.95);
  EXPECT_NE(l.w.Find("RandomSFX"), nullptr);
  l.StepTo(t0, 1.05);
  // Find also returns objects that are switched off, as the interface above shows, so a null here
  // means the object is gone.
  EXPECT_EQ(l.w.Find("RandomSFX"), nullptr);
  l.StepTo(t0, 1.95);
  EXPECT_EQ(l.w.Find("Player")->transform().parent(), nullptr) << "not on the bicycle yet";
  l.StepTo(t0, 2.05);
  // On the saddle, looking down the road, the outside fading in.
  GameObject* player = l.w.Find("Objects/Escape/Bicycle/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(player->transform().localPosition().x, -0.082f, 1e-3);
  EXPECT_NEAR(player->transform().localPosition().y, 0.7f, 1e-3);
  EXPECT_TRUE(l.Playing("OutsideSFX"));
  EXPECT_EQ(l.State("Objects/Escape/Bicycle"), "bicycle_Platform_Idle2");
  const struct {
    double at;
    const char* starts;
  } sounds[] = {{6, "Bike"}, {15.6, "EndDoor"}, {19, "Win"}};
  for (const auto& s : sounds) {
    SCOPED_TRACE(s.starts);
    l.StepTo(t0, s.at - 0.05);
    EXPECT_FALSE(l.Playing(s.starts));
    l.StepTo(t0, s.at + 0.05);
    EXPECT_TRUE(l.Playing(s.starts));
  }
  // At 2 s the bicycle was still in its idle state; by now, 19 s in, the bicycle, its model and
  // the doors have all moved on to their start states.
  EXPECT_EQ(l.State("Objects/Escape/Bicycle"), "bicycle_Platform_Start");
  EXPECT_EQ(l.State("Objects/Escape/Bicycle/Model"), "Bicycle_Start");
  EXPECT_EQ(l.State("Objects/Escape/Doors"), "EscapeDoor_Start");
  l.StepTo(t0, 21.2);
  EXPECT_FALSE(l.Playing("Bike")) << "stopped 2 s after the win";
  l.StepTo(t0, 26.95);
  EXPECT_EQ(l.menu->endMenus, 0);
  l.StepTo(t0, 27.05);
  EXPECT_EQ(l.menu->endMenus, 1);
  EXPECT_TRUE(l.w.Find("Objects/Escape/Bicycle")->GetComponent<Animator>()->stopped());
  // With an end menu to show, the level stays loaded and no end scene follows.
  EXPECT_EQ(l.w.engine().scenes().activeSceneName(), "Level_Test");
}

TEST(Stage3, WithoutTheEndMenuTheEndSceneLoadsASecondLater) {
  struct Case {
    const char* what;
    bool withSettings;
    const char* fields;
    bool withEscape;
  } cases[] = {{"headset", true, "\"useVR\": true", true},
               {"developer mode", false, "", true},
               {"touch play without the end menu below the player", true, "", true},
               {"no escape set: the ride is skipped, the game still ends", false, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoryLevel l(c.withSettings, c.fields, -1, c.withEscape);
    // Taken away in all four rows, so the end has no menu to open and falls back to the scene.
    StagesOf(l.w)->touchMenu.reset();
    const double t0 = l.now();
    ManagementOf(l.w)->GoToStage(3);
    // The menu would have come at 27 s and the scene follows a second later, so 27.9 s is still
    // the level and 28.1 s the end scene. The row without the escape set keeps the same time.
    l.StepTo(t0, 27.9);
    EXPECT_EQ(l.w.engine().scenes().activeSceneName(), "Level_Test");
    l.StepTo(t0, 28.1);
    EXPECT_EQ(l.w.engine().scenes().activeSceneName(), "Level_End_FullGame");
  }
}

TEST(Stage3, ResumingASaveMadeInTheEscapeStartsItAtOnce) {
  // Does not use StoryLevel, which loads the level in its constructor and so leaves no moment to
  // put the save in its world first.
  TestWorld w;
  SaveTypeGame g;
  g.scene = "Level_Test";
  g.stage = 3;
  ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Savegame_1/SaveGame", g.ToRecord()));
  ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Savegame_1/Player", SaveTypePlayer{}.ToRecord()));
  RegisterStoryAssets(w);
  LoadLevel(w, {.withSettings = true, .settingsFields = "\"loadNextStage\": true", .stage = 1,
                .extraObjects = StoryObjects(false)});
  Settings::instance()->startTime = 0;
  // One frame is enough for the resume and for stage 3 to begin, although the scene itself names
  // stage 1.
  w.Step();
  EXPECT_TRUE(w.log().Contains("Loaded!"));
  EXPECT_EQ(ManagementOf(w)->Stage, 3);
  EXPECT_FALSE(w.Find("Player/Interface")->activeSelf()) << "the escape has begun";
  EXPECT_FALSE(SourceOf(w, "WakeUp1_1")->isPlaying()) << "no wake-up: stage 1 did not run";
}

// Stage 103 is the only one tried with settings: OculusVR sends it to the headset's own menu
// scene, and without the flag or without settings it goes to MainMenu like stage 102.
TEST(StageHops, EachHopLoadsItsSceneASecondLater) {
  struct Case {
    int stage;
    bool withSettings;
    const char* fields;
    const char* scene;
  } cases[] = {{101, false, "", "Level_1"},
               {102, false, "", "MainMenu"},
               {104, false, "", "Level_2"},
               {103, true, "\"OculusVR\": true", "Oculus_MainMenu"},
               {103, true, "\"OculusVR\": false", "MainMenu"},
               {103, false, "", "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage << " " << c.fields);
    StoryLevel l(c.withSettings, c.fields);
    const double t0 = l.now();
    StagesOf(l.w)->NextStage(c.stage);
    // The scene must not change before the second is over, so it is read at 0.95 s and again at
    // 1.1 s.
    l.StepTo(t0, 0.95);
    EXPECT_EQ(l.w.engine().scenes().activeSceneName(), "Level_Test");
    l.StepTo(t0, 1.1);
    EXPECT_EQ(l.w.engine().scenes().activeSceneName(), c.scene);
  }
}

}  // namespace
}  // namespace nw::test
