// The standalone headset's main menu worked by the gaze alone: a new game in a slot lands in the
// first level in headset play, a saved slot shows its date and resumes, deleting asks first.
#include <gtest/gtest.h>

#include "engine/persist/SaveStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextMesh.h"
#include "game/flow/Management.h"
#include "game/flow/SaveTypeGame.h"
#include "game/flow/SaveTypePlayer.h"
#include "game/flow/Settings.h"
#include "game/interaction/Interactions.h"
#include "game/interaction/objSpriteBtn.h"
#include "game/ui/GazePointer.h"
#include "game/ui/HeadsetMainMenu.h"
#include "tests/menus/MenuFixture.h"

namespace nw::menus {
namespace {

// Loads the headset's menu and drives it by turning the head. Presses come from the gaze pointer
// on the main camera, so no test here sends a key or a click.
class HeadsetMainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Load("Oculus_MainMenu");
    w.StepSeconds(0.5);
    menu = w.scene().FindObjectOfType<HeadsetMainMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // Turns the head to the word and holds it there until it is pressed (at most 3 s).
  void GazeAt(const std::string& path) {
    GameObject* target = w.Find("Menu/" + path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(target->activeInHierarchy()) << path;
    const Vec3 eye = Camera::main(w.engine())->transform().position();
    // The direction from the eye to the word becomes the head's rotation, which aims the view ray
    // at the word's centre.
    w.input().state().headRotation = math::LookRotation(target->transform().position() - eye);
    auto* gaze = Camera::main(w.engine())->GetComponent<GazePointer>();
    for (int i = 0; i < 180; ++i) {
      w.Step();
      // Both parts matter: the gaze has to rest on this very object, not on a neighbour, and its
      // progress has to be full. Stopping there keeps the head from dwelling longer than one press
      // needs.
      if (gaze->focused() && &gaze->focused()->gameObject() == target && gaze->progress() >= 1) break;
    }
    w.Step();
  }
  std::string TextOf(const std::string& path) { return w.Find("Menu/" + path)->GetComponent<TextMesh>()->text; }
  // Writes the game and the player record of a slot, as a saved slot consists of both. The
  // player's values are left at their defaults.
  void WriteSave(int slot, int stage) {
    SaveTypeGame game;
    game.scene = "Level_1";
    game.stage = stage;
    game.date = "24.12.2026";
    game.time = "09:41";
    auto* store = SaveStore::Of(w.engine());
    ASSERT_TRUE(store->Save("Savegame_" + std::to_string(slot) + "/SaveGame", game.ToRecord()));
    ASSERT_TRUE(store->Save("Savegame_" + std::to_string(slot) + "/Player", SaveTypePlayer{}.ToRecord()));
  }
  void WaitForLevel() {
    // Gives the load up to eight seconds at 60 frames each, and stops as soon as the level is the
    // active scene. The second afterwards lets the level's objects start before they are looked
    // at.
    for (int i = 0; i < 60 * 8 && w.engine().scenes().activeSceneName() != "Level_1"; ++i) w.Step();
    ASSERT_EQ(w.engine().scenes().activeSceneName(), "Level_1");
    w.StepSeconds(1);
  }
  MenuWorld w;
  HeadsetMainMenu* menu = nullptr;
};

TEST_F(HeadsetMainMenuTest, ANewGameByGazeStartsTheLevelInHeadsetPlayAtTheChosenDifficulty) {
  EXPECT_EQ(TextOf("Slots/Slot_1"), "Slot 1   new game");
  EXPECT_FALSE(w.Shown("Menu/Slots/Slot_1/Delete"));
  Settings& s = *Settings::instance();
  EXPECT_TRUE(s.OculusVR);
  // A fixed starting point: one press of the right arrow must lead from Medium to exactly Hard, so
  // a press that fired twice would show.
  s.difficulty = Difficulty::Medium;
  GazeAt("Difficulty/Right");
  EXPECT_EQ(s.difficulty, Difficulty::Hard);
  EXPECT_EQ(TextOf("Difficulty/Value"), "HARD");
  // Looking at nothing presses nothing.
  w.input().state().headRotation = math::Euler(Vec3(-60, 0, 0));
  // Two seconds is long enough for a gaze press to have fired again if the pointer had kept hold
  // of the arrow.
  w.StepSeconds(2);
  EXPECT_EQ(s.difficulty, Difficulty::Hard);

  GazeAt("Slots/Slot_1");
  EXPECT_TRUE(menu->loading());
  WaitForLevel();
  EXPECT_EQ(s.savegameSlot, 1);
  EXPECT_EQ(s.difficulty, Difficulty::Hard);
  EXPECT_TRUE(s.useVR);
  // The choice made in the menu scene has to survive the scene change: the level's own
  // Interactions must have come up in gaze mode.
  EXPECT_EQ(w.scene().FindObjectOfType<Interactions>(true)->inputMode(), InputMode::HeadsetGaze);
}

TEST_F(HeadsetMainMenuTest, ASavedSlotShowsItsDateResumesAndIsDeletedOnlyAfterAYes) {
  WriteSave(2, 2);
  WriteSave(3, 2);
  // The saves were written after the menu had started, so it has to read the slots again before
  // their dates can show.
  menu->Refresh();
  EXPECT_EQ(TextOf("Slots/Slot_2"), "Slot 2   24.12.2026  09:41");
  GazeAt("Slots/Slot_3/Delete");
  EXPECT_EQ(TextOf("Confirm/Question"), "Delete slot 3?");
  // Answering no must leave the file in the store. The same question is then asked again and
  // answered yes, which empties the slot and turns its label back to a new game.
  GazeAt("Confirm/No");
  EXPECT_TRUE(SaveStore::Of(w.engine())->Exists("Savegame_3/SaveGame"));
  GazeAt("Slots/Slot_3/Delete");
  GazeAt("Confirm/Yes");
  EXPECT_FALSE(SaveStore::Of(w.engine())->Exists("Savegame_3/SaveGame"));
  EXPECT_EQ(TextOf("Slots/Slot_3"), "Slot 3   new game");

  GazeAt("Slots/Slot_2");
  // Slot 2 was left untouched by the deletion. The stage proves the resume, because a new game
  // would start at 1 and this save holds 2.
  WaitForLevel();
  EXPECT_TRUE(w.log().Contains("Loaded!"));
  EXPECT_EQ(w.scene().FindObjectOfType<Management>()->Stage, 2);
}

}  // namespace
}  // namespace nw::menus
