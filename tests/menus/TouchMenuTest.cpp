// The in-level menu in the real level: Escape pauses and continues, the pointer is free while it
// shows, restart and exit load their scenes, the death menu retries from the last save, and the
// end of the game shows the play time.
#include <gtest/gtest.h>

#include "engine/persist/SaveStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/Management.h"
#include "game/flow/SaveTypeGame.h"
#include "game/flow/Settings.h"
#include "game/ui/TouchMenu.h"
#include "tests/menus/MenuFixture.h"

namespace nw::menus {
namespace {

class TouchMenuTest : public ::testing::Test {
 protected:
  // A level started on its own plays in developer mode, with the same menu.
  void SetUp() override {
    w.Load("Level_1");
    w.StepSeconds(6);  // past the wake-up
    menu = w.scene().FindObjectOfType<TouchMenu>(true);
    ASSERT_NE(menu, nullptr);
  }
  std::string Page(const char* name) { return "Player/Interface/TouchMenu/Canvas/" + std::string(name); }
  MenuWorld w;
  TouchMenu* menu = nullptr;
};

TEST_F(TouchMenuTest, EscapePausesAndContinuesWithThePointerFreeMeanwhile) {
  EXPECT_TRUE(w.input().pointerCaptured());
  w.Tap(KeyCode::Escape);
  EXPECT_TRUE(w.Shown(Page("PauseMenu")));
  EXPECT_DOUBLE_EQ(w.engine().timeScale(), 0.00001);
  EXPECT_FALSE(w.input().pointerCaptured());
  EXPECT_FALSE(w.engine().quitRequested());
  w.Tap(KeyCode::Escape);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_DOUBLE_EQ(w.engine().timeScale(), 1);
  EXPECT_TRUE(w.input().pointerCaptured());
  // The gamepad's Start opens it too, and A on "Continue" closes it.
  w.Tap(JoystickButton(1, 6));
  EXPECT_TRUE(menu->isOpen());
  w.Tap(JoystickButton(1, 0));
  EXPECT_FALSE(menu->isOpen());
}

TEST_F(TouchMenuTest, RestartAndExitLoadTheirScenes) {
  w.Tap(KeyCode::Escape);
  w.ClickOn(Page("PauseMenu/Restart"));
  w.Step();
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Level_1");
  EXPECT_DOUBLE_EQ(w.engine().timeScale(), 1);
  w.StepSeconds(6);
  menu = w.scene().FindObjectOfType<TouchMenu>(true);
  w.Tap(KeyCode::Escape);
  w.ClickOn(Page("PauseMenu/Exit"));
  w.Step();
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "MainMenu");
}

TEST_F(TouchMenuTest, SettingsPageShowsEmptyDetailsUntilTouchedAndRoundsTheSensitivityToEven) {
  w.Tap(KeyCode::Escape);
  w.ClickOn(Page("PauseMenu/Settings"));
  ASSERT_TRUE(w.Shown(Page("SettingsMenu")));
  auto text = [&](const char* n) { return w.Find(Page("SettingsMenu/Buttons/Details/") + n)->GetComponent<Text>()->text; };
  EXPECT_EQ(text("DetailsHeadline"), "");
  auto* slider = w.Find(Page("SettingsMenu/Buttons/Sensitivity/Slider"))->GetComponent<Slider>();
  for (auto [value, shown] : {std::pair{0.375f, "0.38"}, {0.625f, "0.62"}, {1.0f, "1"}, {0.75f, "0.75"}}) {
    slider->SetValue(value);
    EXPECT_EQ(text("DetailsHeadline"), "sensitivity");
    EXPECT_EQ(text("DetailsField1"), shown) << value;
  }
  w.Tap(KeyCode::Escape);  // leaves the page: the overlay, then the pause menu again
  EXPECT_TRUE(w.Shown(Page("Loading")));
  w.StepSeconds(1.5);
  EXPECT_FALSE(w.Shown(Page("Loading")));
  EXPECT_TRUE(w.Shown(Page("PauseMenu")));
}

class TouchMenuWithSettingsTest : public TouchMenuTest {
 protected:
  void SetUp() override {
    w.Load("MainMenu");
    w.Step();
    TouchMenuTest::SetUp();
  }
};

TEST_F(TouchMenuWithSettingsTest, DeathMenuRetriesFromTheLastSaveOrStartsOver) {
  Settings& s = *Settings::instance();
  s.savegameSlot = 2;
  static_cast<InLevelMenu*>(menu)->LoadDeathMenu();
  EXPECT_TRUE(w.Shown(Page("DeathMenu")));
  w.Tap(KeyCode::Escape);  // no way back into play
  EXPECT_TRUE(w.Shown(Page("DeathMenu")));
  // No save in the slot: the level from the beginning.
  s.actStage = 2;
  w.ClickOn(Page("DeathMenu/Retry"));
  EXPECT_FALSE(s.loadNextStage);
  EXPECT_EQ(s.actStage, 0);
  w.StepSeconds(6);
  SaveTypeGame game;
  game.scene = "Level_1";
  game.stage = 2;
  ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Savegame_2/SaveGame", game.ToRecord()));
  menu = w.scene().FindObjectOfType<TouchMenu>(true);
  static_cast<InLevelMenu*>(menu)->LoadDeathMenu();
  w.ClickOn(Page("DeathMenu/Retry"));
  EXPECT_TRUE(s.loadNextStage);
  w.Step();
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Level_1");
}

TEST_F(TouchMenuWithSettingsTest, TheEndMenuShowsThePlayTime) {
  Settings::instance()->playTime = 125;
  static_cast<InLevelMenu*>(menu)->LoadGameEndMenu();
  w.Step(2);
  EXPECT_TRUE(w.Shown(Page("GameEndMenu")));
  EXPECT_EQ(w.Find(Page("GameEndMenu/Time"))->GetComponent<Text>()->text, "time 02:05");
  EXPECT_DOUBLE_EQ(w.engine().timeScale(), 0.00001);
}

}  // namespace
}  // namespace nw::menus
