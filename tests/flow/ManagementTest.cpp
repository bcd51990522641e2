// The level bootstrap: which control set-up and headset runtime call each control mode gets,
// where the level starts (new game, resume, continue, no stages), and what a save holds.
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/persist/SaveStore.h"
#include "engine/xr/XRManager.h"
#include "game/flow/SaveTypeGame.h"
#include "game/flow/SaveTypePlayer.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {
namespace {

// Loads small levels with chosen settings and saves, then reads back the stage, the log, the
// interface and the save store. Most cases build a new TestWorld, call LoadLevel and step one
// frame, so that the start-up has run before they judge it. A saved game has to be in the store
// before LoadLevel for a resume to find it. The log serves as the trace of what Management
// decided, and the store shows whether a record was really written. The last case needs no world
// and checks the date and time texts alone.
TEST(Management, WithoutSettingsRunsInDeveloperModeFromTheSceneStage) {
  TestWorld w;
  LoadLevel(w, {.withSettings = false, .stage = 4});
  w.Step();
  EXPECT_TRUE(w.log().Contains("DevMode"));
  EXPECT_TRUE(w.log().Contains("Go To Stage 4"));
  EXPECT_TRUE(ManagementOf(w)->devMode);
  // Developer mode saves nothing, and says so.
  ManagementOf(w)->Save();
  EXPECT_FALSE(w.log().Contains("Saved!"));
  EXPECT_TRUE(w.log().Contains("Save skipped: developer mode keeps no saves (start the level with --mode to save)"));
  // The store is asked as well as the log, since a record could be written without its line.
  EXPECT_FALSE(SaveStore::Of(w.engine())->Exists("Savegame_1/SaveGame"));
}

// useVR alone decides whether the headset runtime starts: the three rows with it expect the same
// line and the same menu whatever the other two flags say. Without it, useController decides
// whether the touch controls show, and useVRTouch changes nothing.
TEST(Management, ControlModeTable) {
  struct Case {
    const char* flags;
    const char* xrLine;  // the headset runtime's line, "" for touch play (it stops a runtime never started)
    const char* shown;   // the interface child the set-up shows, or ""
  } cases[] = {
      {R"("useVR": false, "useController": false, "useVRTouch": false)", "", "TouchControls"},
      {R"("useVR": false, "useController": false, "useVRTouch": true)", "", "TouchControls"},
      {R"("useVR": false, "useController": true, "useVRTouch": false)", "", ""},
      {R"("useVR": true, "useController": true, "useVRTouch": false)", "Initializing XR...", "VRMenu"},
      {R"("useVR": true, "useController": false, "useVRTouch": true)", "Initializing XR...", "VRMenu"},
      {R"("useVR": true, "useController": false, "useVRTouch": false)", "Initializing XR...", "VRMenu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    TestWorld w;
    LoadLevel(w, {.withSettings = true, .settingsFields = c.flags, .stage = 1});
    w.Step();
    // Tests the first character, so a row without a line takes the other branch, where neither a
    // start nor a stop of the runtime may be logged.
    if (*c.xrLine) {
      EXPECT_TRUE(w.log().Contains(c.xrLine));
    } else {
      EXPECT_FALSE(w.log().Contains("Initializing XR..."));
      EXPECT_FALSE(w.log().Contains("Stopping XR..."));
      EXPECT_FALSE(XRManager::Of(w.engine())->subsystemsRunning());
    }
    EXPECT_FALSE(w.log().Contains("DevMode"));
    // Both children are checked in each row, so the one that is not named must be hidden. A row
    // that names none expects both hidden.
    for (const char* child : {"TouchControls", "VRMenu"}) {
      GameObject* g = w.Find(std::string("Player/Interface/") + child);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->activeSelf(), std::string(c.shown) == child) << child;
    }
  }
}

// One row of the start table: what the scene, the settings and the store hold before the load,
// then what is expected after one step. savedScene and savedStage count only when writeSave is
// true.
struct StartCase {
  const char* name;
  int sceneStage;
  bool loadable;
  int actStage;
  bool loadNextStage;
  bool writeSave;            // a save of slot 1 exists
  const char* savedScene;
  int savedStage;
  int expectStage;           // Management.Stage afterwards
  const char* expectLine;    // a log line that must be there ("" for none)
  bool expectPendingAfter;   // loadNextStage afterwards
  int expectActStage;
};

// Without a pending resume, a level that saves starts one past actStage: 0 gives stage 1 and 104
// gives 105. A pending resume does not count on from actStage: with 2 and no save the level starts
// at 1, not 3. A save of another scene leaves actStage at 0, while a missing or impossible save
// starts a new game and sets it to 1. The pending flag is cleared in all rows but the one whose
// level has no stages.
TEST(Management, StartStageTable) {
  const StartCase cases[] = {
      {"new game", 1, true, 0, false, false, "", 0, 1, "Go To Stage 1", false, 1},
      {"continue after the stage reached", 1, true, 104, false, false, "", 0, 105, "Go To Stage 105", false, 105},
      {"a level outside saving ignores the stage reached", 1, false, 104, false, false, "", 0, 1, "Go To Stage 1", false, 1},
      {"resume in the saved scene", 1, true, 0, true, true, "Level_Test", 3, 3, "Loaded!", false, 3},
      {"resume in another scene", 1, true, 0, true, true, "Level_2", 3, 1,
       "Cant load Savegame, wrong scene. Savegame is Scene:Level_2", false, 0},
      {"resume without a save starts a new game", 1, true, 2, true, false, "", 0, 1, "Go To Stage 1", false, 1},
      {"no stages: the resume stays pending", 0, true, 0, true, true, "Level_Test", 3, 0, "", true, 0},
      // A stage no level has is not a save to resume: a new game.
      {"a saved stage 999", 1, true, 2, true, true, "Level_Test", 999, 1,
       "Cant load Savegame, slot 1 holds stage 999, which no level has", false, 1},
      {"a saved stage -1", 1, true, 2, true, true, "Level_Test", -1, 1,
       "Cant load Savegame, slot 1 holds stage -1, which no level has", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    // Both records of the slot are written before the level loads, because the resume reads them
    // during start-up.
    if (c.writeSave) {
      SaveTypeGame g;
      g.scene = c.savedScene;
      g.stage = c.savedStage;
      SaveTypePlayer p;
      p.HP = 2;
      ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Savegame_1/SaveGame", g.ToRecord()));
      ASSERT_TRUE(SaveStore::Of(w.engine())->Save("Savegame_1/Player", p.ToRecord()));
    }
    // The fields are pasted into the scene as JSON, so the flag has to be spelled as a word;
    // std::to_string would turn a bool into 0 or 1.
    const std::string fields = "\"actStage\": " + std::to_string(c.actStage) +
                               ", \"loadNextStage\": " + (c.loadNextStage ? "true" : "false");
    LoadLevel(w, {.withSettings = true, .settingsFields = fields, .stage = c.sceneStage, .loadable = c.loadable});
    w.Step();
    Management* m = ManagementOf(w);
    EXPECT_EQ(m->Stage, c.expectStage);
    if (*c.expectLine) {
      EXPECT_TRUE(w.log().Contains(c.expectLine));
    }
    const Settings* s = Settings::instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->loadNextStage, c.expectPendingAfter);
    EXPECT_EQ(s->actStage, c.expectActStage);
    // Only the row that really resumes takes its health from the player record, so the 2 saved
    // above is looked for there alone.
    if (std::string(c.expectLine) == "Loaded!") {
      EXPECT_EQ(PlayerOf(w)->HP, 2);
    }
    // IndexOf gives -1 for a line that was not logged: a scene stage of 0 must not be entered as
    // if it were a stage.
    if (c.sceneStage <= 0) {
      EXPECT_EQ(w.log().IndexOf("Go To Stage 0"), -1);
    }
  }
}

// Health from a record is clamped to 1 to 4 instead of being refused: 0 and -3 become 1, 9 becomes
// 4, and 3 stays as it is.
TEST(Management, ResumedHealthIsKeptWithinTheLadder) {
  for (const auto& [saved, expected] : {std::pair{0, 1}, {9, 4}, {-3, 1}, {3, 3}}) {
    TestWorld w;
    SaveTypeGame g;
    g.scene = "Level_Test";
    g.stage = 2;
    SaveTypePlayer p;
    p.HP = saved;
    SaveStore::Of(w.engine())->Save("Savegame_1/SaveGame", g.ToRecord());
    SaveStore::Of(w.engine())->Save("Savegame_1/Player", p.ToRecord());
    LoadLevel(w, {.withSettings = true, .settingsFields = "\"loadNextStage\": true", .stage = 1});
    w.Step();
    EXPECT_EQ(PlayerOf(w)->HP, expected) << "saved " << saved;
  }
}

TEST(Management, SaveWritesBothRecordsOfTheSlotWithTheClock) {
  // std::tm counts months from 0 and years from 1900, so month 2 of year 124 is March 2024 and the
  // record should read 5.3.2024. Hour 13 shows that the time is written on a twelve-hour clock.
  Management::SetClock([] {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 13;
    t.tm_min = 5;
    return t;
  });
  TestWorld w;
  // Slot 2 is chosen so that a save landing in slot 1 by mistake would show in the last check.
  LoadLevel(w, {.withSettings = true, .settingsFields = "\"_SavegameSlot\": 2", .stage = 3});
  w.Step();
  PlayerOf(w)->HP = 2;
  // The saved rotation is that of the body below the player, so the test turns this child and not
  // the player itself.
  GameObject* body = w.Find("Player/Body");
  body->transform().SetEulerAngles({0, 45, 0});
  ManagementOf(w)->Save();
  EXPECT_TRUE(w.log().Contains("Saved!"));

  SaveStore& store = *SaveStore::Of(w.engine());
  SaveRecord gr, pr;
  ASSERT_TRUE(store.Load("Savegame_2/SaveGame", gr));
  ASSERT_TRUE(store.Load("Savegame_2/Player", pr));
  const SaveTypeGame g = SaveTypeGame::FromRecord(gr);
  EXPECT_EQ(g.date, "5.3.2024");
  EXPECT_EQ(g.time, "01:05");
  EXPECT_EQ(g.scene, "Level_Test");
  EXPECT_EQ(g.stage, 3);
  const SaveTypePlayer p = SaveTypePlayer::FromRecord(pr);
  EXPECT_EQ(p.HP, 2);
  EXPECT_NEAR(p.bodyRotation.y, 45, 1e-3);
  EXPECT_NEAR(p.playerPosition.x, 0, 1e-3);
  EXPECT_FALSE(store.Exists("Savegame_1/SaveGame"));
  // The clock is set on the class and not on this world, so it would outlast the test and give
  // later saves the fixed date.
  Management::SetClock(nullptr);
}

// Settings are present here, so it is the level's own flag that stops the save and not developer
// mode; the line in the log tells the two apart.
TEST(Management, ANonLoadableLevelSavesNothing) {
  TestWorld w;
  LoadLevel(w, {.withSettings = true, .stage = 1, .loadable = false});
  w.Step();
  ManagementOf(w)->Save();
  EXPECT_FALSE(SaveStore::Of(w.engine())->Exists("Savegame_1/SaveGame"));
  EXPECT_FALSE(w.log().Contains("Saved!"));
  EXPECT_TRUE(w.log().Contains("Save skipped: this level does not save (Management.loadableStage is false)"));
}

// A call list may name the slot: Save with 3 writes slot 3 whatever the current slot is; without
// an argument the current slot; a slot the game has not is refused in one line.
TEST(Management, SaveTakesTheSlotACallListGives) {
  const struct {
    CallArg arg;
    int written;  // 0: none
    const char* line;
  } cases[] = {{CallArg(3), 3, "Saved!"},
               {CallArg(), 2, "Saved!"},
               {CallArg(7), 0, "Save failed: there is no save slot 7 (slots are 1 to 3)"},
               {CallArg(0), 0, "Save failed: there is no save slot 0 (slots are 1 to 3)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TestWorld w;
    // The current slot is 2, which no argument in the table names, so a record there can only come
    // from the call without one.
    LoadLevel(w, {.withSettings = true, .settingsFields = "\"_SavegameSlot\": 2", .stage = 1});
    w.Step();
    Management& m = *ManagementOf(w);
    // Goes through the reflected operation, as a call list does. accepts judges the kind of
    // argument and not its range: 7 and 0 pass it, invoke still returns true, and the refusal is
    // the line that Save logs.
    const OpInfo* save = m.type().FindOp("Save");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->accepts(c.arg));
    EXPECT_TRUE(save->invoke(m, c.arg));
    EXPECT_TRUE(w.log().Contains(c.line));
    // Looks at all three slots, so a save that also touched a neighbour would fail. A written
    // value of 0 matches none of them.
    for (int slot = 1; slot <= 3; ++slot)
      EXPECT_EQ(SaveStore::Of(w.engine())->Exists("Savegame_" + std::to_string(slot) + "/SaveGame"), slot == c.written)
          << "slot " << slot;
  }
  const OpInfo* save = TypeOf<Management>().FindOp("Save");
  EXPECT_FALSE(save->accepts(CallArg(std::string("two")))) << "a text is refused when the list loads";
  EXPECT_EQ(save->takes, "nothing or a whole number");
}

// No frame passes between the two calls, so the stage has to move on within each call: 1 to 2,
// then 2 to 3, with actStage following.
TEST(Management, GoToNextStageTwice) {
  TestWorld w;
  LoadLevel(w, {.withSettings = true, .stage = 1});
  w.Step();
  ManagementOf(w)->GoToNextStage();
  ManagementOf(w)->GoToNextStage();
  EXPECT_EQ(ManagementOf(w)->Stage, 3);
  EXPECT_EQ(Settings::instance()->actStage, 3);
  const int two = w.log().IndexOf("Go To Stage 2");
  // Checked first because a missing line gives -1, which would let the order check below pass.
  EXPECT_GE(two, 0);
  EXPECT_GT(w.log().IndexOf("Go To Stage 3"), two);
}

// Hours are written on a twelve-hour clock with two digits and no morning or afternoon mark: 0:30
// becomes 12:30 and 13:05 becomes 01:05. Day and month get no leading zero.
TEST(SaveTypeGame, DateAndTimeTexts) {
  struct Case {
    int day, month, year, hour, minute;
    const char* date;
    const char* time;
  } cases[] = {
      {5, 3, 2024, 13, 5, "5.3.2024", "01:05"},
      {31, 12, 1999, 0, 30, "31.12.1999", "12:30"},
      {1, 1, 2030, 12, 0, "1.1.2030", "12:00"},
      {9, 10, 2025, 9, 59, "9.10.2025", "09:59"},
  };
  for (const auto& c : cases) {
    std::tm t{};
    t.tm_mday = c.day;
    t.tm_mon = c.month - 1;
    t.tm_year = c.year - 1900;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    EXPECT_EQ(SaveTypeGame::DateText(t), c.date);
    EXPECT_EQ(SaveTypeGame::TimeText(t), c.time);
  }
}

}  // namespace
}  // namespace nw::test
