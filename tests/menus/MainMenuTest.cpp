// The main menu played with the keyboard, the mouse and the pad: a new game and a resume land in
// the level in the chosen mode, deleting asks first, settings outlive the run, quitting asks once.
#include <gtest/gtest.h>

#include "engine/persist/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/flow/Management.h"
#include "game/flow/SaveTypeGame.h"
#include "game/flow/SaveTypePlayer.h"
#include "game/flow/Settings.h"
#include "game/interaction/Interactions.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuNavigation.h"
#include "tests/menus/MenuFixture.h"

namespace nw::menus {
namespace {

const char* kCanvas = "Menu/Canvas/";

// Loads the main menu for each test and gives access to its navigation, the settings and the save
// store. Settings is reached through its instance, so what a test picks in the menu can be read
// after the level has replaced the menu scene.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { w.Load("MainMenu"); w.Step(); }
  Settings& settings() { return *Settings::instance(); }
  MenuNavigation& nav() { return *w.Find("Menu/Canvas")->GetComponent<MenuNavigation>(); }
  // Gives the selected object's name, or an empty text when nothing is selected, so a test fails
  // on the comparison instead of on a null pointer.
  std::string Chosen() { return nav().selected() ? nav().selected()->name() : ""; }
  // Fills a slot with its two records, game and player. The play time defaults to 0, which shows
  // as no play time at all.
  void WriteSave(int slot, const std::string& sceneName, int stage, int hp, float playSeconds = 0) {
    SaveTypeGame game;
    game.playSeconds = playSeconds;
    game.scene = sceneName;
    game.stage = stage;
    game.date = "24.12.2026";
    game.time = "09:41";
    SaveTypePlayer player;
    player.HP = hp;
    auto* store = SaveStore::Of(w.engine());
    ASSERT_TRUE(store->Save("Savegame_" + std::to_string(slot) + "/SaveGame", game.ToRecord()));
    ASSERT_TRUE(store->Save("Savegame_" + std::to_string(slot) + "/Player", player.ToRecord()));
  }
  // Plays the way into the level: the drift, the yawn, the fade and the load.
  void WaitForLevel() {
    // Waits up to 15 s, at 64 frames a second, because the way in is a sequence of its own and not
    // just a scene load. The extra second lets the level start, and tests that compare clocks have
    // to count it.
    for (int i = 0; i < 64 * 15 && w.engine().scenes().activeSceneName() != "Level_1"; ++i) w.Step();
    ASSERT_EQ(w.engine().scenes().activeSceneName(), "Level_1");
    w.StepSeconds(1);
  }
  MenuWorld w;
};

// Walks the whole path by keyboard: play, slot, way to play, options, start. It follows the
// selection from page to page, so it also fixes which entry each page selects when it opens.
TEST_F(MainMenuTest, NewGameInSlotOneStartsLevelOneWithKeyboardAndTheChosenDifficulty) {
  EXPECT_EQ(Chosen(), "Play");
  w.Tap(KeyCode::Return);
  EXPECT_TRUE(w.Shown(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_1_New"));
  w.Tap(KeyCode::Return);  // slot 1, empty
  EXPECT_EQ(settings().savegameSlot, 1);
  EXPECT_FALSE(settings().loadNextStage);
  EXPECT_EQ(Chosen(), "Keyboard");  // keyboard and mouse is the first way to play
  w.Tap(KeyCode::Return);
  ASSERT_TRUE(w.Shown(std::string(kCanvas) + "OptionsMenu"));
  EXPECT_EQ(Chosen(), "Left");  // the difficulty's "<"
  // The selection stays on the arrow after a press, so a second Return lowers the difficulty once
  // more.
  w.Tap(KeyCode::Return);
  w.Tap(KeyCode::Return);
  EXPECT_EQ(settings().difficulty, Difficulty::Ghost);
  EXPECT_EQ(w.Find(std::string(kCanvas) + "OptionsMenu/Buttons/Details/DetailsHeadline")->GetComponent<Text>()->text,
            "GHOST");
  // Down goes to the row below, to the arrow under this one, and Up comes back.
  w.Tap(KeyCode::DownArrow);
  // Both arrows are named "Left", so the objects themselves are compared; the name alone could not
  // tell the two rows apart.
  EXPECT_EQ(nav().selected(), w.Find(std::string(kCanvas) + "OptionsMenu/Buttons/GraphicsPanel/Left"));
  w.Tap(KeyCode::UpArrow);
  EXPECT_EQ(nav().selected(), w.Find(std::string(kCanvas) + "OptionsMenu/Buttons/DifficultyPanel/Left"));
  w.Tap(KeyCode::UpArrow);  // wraps to "Back", then up to "Start"
  w.Tap(KeyCode::UpArrow);
  EXPECT_EQ(Chosen(), "Start");
  w.Tap(KeyCode::Return);
  // The level is not there before the camera has come to rest by the bed.
  w.StepSeconds(5);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "MainMenu");
  EXPECT_TRUE(w.Shown(std::string(kCanvas) + "Loading2"));
  WaitForLevel();
  EXPECT_EQ(settings().difficulty, Difficulty::Ghost);
  EXPECT_EQ(settings().actStage, 1);
  auto* m = w.scene().FindObjectOfType<Management>();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->devMode);
  EXPECT_EQ(m->Stage, 1);
  // In this code, keyboard and mouse play is the input mode called Developer. It is separate from
  // the devMode flag, which has to be off.
  EXPECT_EQ(w.scene().FindObjectOfType<Interactions>(true)->inputMode(), InputMode::Developer);
  EXPECT_TRUE(w.input().pointerCaptured());
}

TEST_F(MainMenuTest, ResumingSlotTwoLoadsItsSceneAndStage) {
  // Stage 2 and 3905 s of play are chosen to differ from a new game: 3905 s is 1 h 5 min 5 s, so
  // the slot reads "1 h 05 min" with the seconds dropped.
  WriteSave(2, "Level_1", 2, 3, 3905);
  w.Tap(KeyCode::Return);  // Play: the blocks are refreshed as the page opens
  EXPECT_TRUE(w.Shown(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_Load"));
  EXPECT_FALSE(w.Shown(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_New"));
  EXPECT_EQ(w.Find(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_Load/GameDateTxt")->GetComponent<Text>()->text,
            "24.12.2026");
  EXPECT_EQ(w.Find(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_Load/PlayTimeTxt")->GetComponent<Text>()->text,
            "1 h 05 min");
  // The click lands on the block's label, a child of the block, and must still press the block.
  w.ClickOn(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_Load/Label");
  EXPECT_EQ(settings().savegameSlot, 2);
  EXPECT_TRUE(settings().loadNextStage);
  w.ClickOn(std::string(kCanvas) + "SelectMenu/Buttons/Keyboard");
  w.ClickOn(std::string(kCanvas) + "OptionsMenu/Buttons/Start");
  WaitForLevel();
  EXPECT_TRUE(w.log().Contains("Loaded!"));
  EXPECT_EQ(w.scene().FindObjectOfType<Management>()->Stage, 2);
  // The request to load is used up by the resume. Left set, it would still ask for a load at the
  // next start.
  EXPECT_FALSE(settings().loadNextStage);
  // The game's clock goes on from the save's play time.
  EXPECT_NEAR(w.engine().time().time - settings().startTime, 3905 + 1, 0.5);
}

TEST(SavePlayTimeTest, TheSlotShowsMinutesAndHoursAndOldSavesReadAsNone) {
  // Seconds are rounded to a whole number first and minutes are then cut off: 59.6 becomes 60 and
  // shows 1 min, while 3599 stays at 59 min. 37230 s is 10 h 20 min 30 s. Exactly 0 gives an empty
  // text, unlike 29 s, which gives "0 min".
  for (const auto& [seconds, text] : std::vector<std::pair<float, std::string>>{
           {0, ""}, {29, "0 min"}, {59.6f, "1 min"}, {3599, "59 min"}, {3600, "1 h 00 min"}, {37230, "10 h 20 min"}})
    EXPECT_EQ(SaveTypeGame::PlayTimeText(seconds), text) << seconds;
  SaveRecord old;
  old.Set("_Stage", 2);
  // A record without the play time must still load, with 0 in its place.
  EXPECT_EQ(SaveTypeGame::FromRecord(old).playSeconds, 0);
  SaveTypeGame game;
  // 125.5 has an exact binary form, so the value can be compared for equality after the round
  // trip.
  game.playSeconds = 125.5f;
  EXPECT_EQ(SaveTypeGame::FromRecord(game.ToRecord()).playSeconds, 125.5f);
}

// Three filled slots, with the middle one deleted, show that neither neighbour is touched or moved
// up.
TEST_F(MainMenuTest, DeletingASlotAsksFirstAndKeepsTheOthers) {
  WriteSave(1, "Level_1", 1, 4);
  WriteSave(2, "Level_1", 2, 4);
  WriteSave(3, "Level_1", 3, 4);
  const std::string buttons = std::string(kCanvas) + "SavegameMenu/Buttons/";
  w.ClickOn(std::string(kCanvas) + "StartMenu/Buttons/Play");
  w.ClickOn(buttons + "GameBlock_2_Load/Delete");
  ASSERT_TRUE(w.Shown(std::string(kCanvas) + "SavegameMenu/ConfirmDelete"));
  // Escape closes the question and counts as no, so the record has to be there still.
  w.Tap(KeyCode::Escape);  // no: nothing is deleted
  EXPECT_FALSE(w.Shown(std::string(kCanvas) + "SavegameMenu/ConfirmDelete"));
  auto* store = SaveStore::Of(w.engine());
  EXPECT_TRUE(store->Exists("Savegame_2/SaveGame"));
  w.ClickOn(buttons + "GameBlock_2_Load/Delete");
  w.ClickOn(std::string(kCanvas) + "SavegameMenu/ConfirmDelete/Yes");
  EXPECT_FALSE(store->Exists("Savegame_2/SaveGame"));
  // Both records of the slot must go; a player record left behind would outlive its game.
  EXPECT_FALSE(store->Exists("Savegame_2/Player"));
  EXPECT_TRUE(w.Shown(buttons + "GameBlock_2_New"));
  EXPECT_TRUE(w.Shown(buttons + "GameBlock_1_Load"));
  EXPECT_TRUE(w.Shown(buttons + "GameBlock_3_Load"));
  EXPECT_TRUE(store->Exists("Savegame_3/SaveGame"));
}

TEST_F(MainMenuTest, AnUnreadableSaveShowsAsAnEmptySlotAndResumingItStartsANewGame) {
  WriteSave(1, "Level_1", 2, 4);
  // Another password's file: the store cannot read it.
  const std::string path = w.dataDir() + "/Savegame_1/SaveGame.nws";
  { std::FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("not a save", f); std::fclose(f); }
  w.ClickOn(std::string(kCanvas) + "StartMenu/Buttons/Play");
  EXPECT_TRUE(w.Shown(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_1_New"));
  // The slot is shown as new, so its load block cannot be clicked. The test sets by hand what such
  // a click would have set and then calls LoadGame itself.
  settings().savegameSlot = 1;
  settings().loadNextStage = true;
  w.Find("Menu")->GetComponent<MainMenu>()->LoadGame();
  // The failed read turns the resume into a new game: the request to load is cleared and no stage
  // is carried over.
  EXPECT_FALSE(settings().loadNextStage);
  EXPECT_EQ(settings().actStage, 0);
}

// Changes settings through the menu, leaves the page, which saves them, and then reads the record
// back.
TEST_F(MainMenuTest, SettingsChangedInTheMenuAreReadBackByTheNextRun) {
  w.ClickOn(std::string(kCanvas) + "StartMenu/Buttons/Settings");
  w.ClickOn(std::string(kCanvas) + "SettingsMenu/Buttons/DifficultyPanel/Right");
  w.ClickOn(std::string(kCanvas) + "SettingsMenu/Buttons/GraphicsPanel/Right");
  w.ClickOn(std::string(kCanvas) + "SettingsMenu/Buttons/GraphicsPanel/Right");
  EXPECT_EQ(w.Find(std::string(kCanvas) + "SettingsMenu/Buttons/Details/DetailsHeadline")->GetComponent<Text>()->text,
            "HIGH");
  w.Tap(KeyCode::Escape);  // back: saved
  EXPECT_TRUE(w.Shown(std::string(kCanvas) + "StartMenu"));
  // The next run: the same record read back by a fresh settings object.
  settings().difficulty = Difficulty::Medium;
  settings().graphics = GraphicsLevel::Low;
  // Both values were just overwritten with different ones, so Hard and High can come back only
  // from the saved record.
  settings().LoadSettings();
  EXPECT_EQ(settings().difficulty, Difficulty::Hard);
  EXPECT_EQ(settings().graphics, GraphicsLevel::High);
}

TEST_F(MainMenuTest, EscapeAsksBeforeQuittingAndTheGamepadAnswers) {
  w.Tap(KeyCode::Escape);
  EXPECT_TRUE(w.Shown(std::string(kCanvas) + "QuitConfirm"));
  EXPECT_FALSE(w.engine().quitRequested());
  // The second button closes the question without quitting. Escape has to bring it up again, this
  // time with "Yes" selected, so the first button can confirm it.
  w.Tap(JoystickButton(1, 1));  // B: stay
  EXPECT_FALSE(w.Shown(std::string(kCanvas) + "QuitConfirm"));
  w.Tap(KeyCode::Escape);
  EXPECT_EQ(Chosen(), "Yes");
  w.Tap(JoystickButton(1, 0));  // A: quit
  EXPECT_TRUE(w.engine().quitRequested());
}

}  // namespace
}  // namespace nw::menus
