// Losing the window's focus freezes the game until it comes back: game time, physics, routines
// and sound stand still, the level says "Paused" and the settings are saved.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/persist/SaveStore.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {
namespace {

// Runs a level with two things that move on their own, a crate falling from height 20 and a
// looping sound, for half a second before each test. The tests then switch the focused flag of the
// input state with Focus, step the world, and compare the clock, the crate, the sound or the store
// with what they read before.
class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.engine().Get<AudioSystem>()->RegisterClip("hum", 30.0);
    LevelOptions o;
    o.withSettings = true;
    o.extraObjects = R"(
      { "name": "Crate", "position": [4, 20, 4], "components": [
          { "component": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "component": "Rigidbody" } ] },
      { "name": "Hum", "components": [ { "component": "AudioSource", "clip": "hum", "loop": true } ] })";
    LoadLevel(w, o);
    w.StepSeconds(0.5);
  }
  void Focus(bool on) { w.input().state().focused = on; }
  float CrateY() { return w.Find("Crate")->transform().position().y; }

  TestWorld w;
};

TEST_F(PauseTest, FocusLossFreezesTheGameUntilTheFocusReturns) {
  AudioSource* hum = SourceOf(w, "Hum");
  ASSERT_NE(hum, nullptr);
  ASSERT_TRUE(hum->isPlaying());
  const double time = w.engine().time().time;
  const float y = CrateY(), heard = hum->time();
  ASSERT_LT(y, 20.0f);  // falling

  Focus(false);
  w.StepSeconds(2.0);
  EXPECT_TRUE(w.engine().applicationPaused());
  // Compared exactly, because not even the first frame after the loss may move the clock, the
  // crate or the sound.
  EXPECT_EQ(w.engine().time().time, time);
  EXPECT_EQ(CrateY(), y);
  EXPECT_EQ(hum->time(), heard);
  EXPECT_EQ(w.log().Count("Paused"), 1);

  Focus(true);
  w.StepSeconds(0.5);
  EXPECT_FALSE(w.engine().applicationPaused());
  EXPECT_NEAR(w.engine().time().time - time, 0.5, 0.02);
  EXPECT_LT(CrateY(), y);
  EXPECT_NEAR(hum->time() - heard, 0.5, 0.05);
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_EQ(w.log().Count("Paused"), 1);
}

TEST_F(PauseTest, ASoundTheGamePausedStaysPausedAfterTheFocusReturns) {
  AudioSource* hum = SourceOf(w, "Hum");
  // Paused by the game before the focus goes, so the return may restart only sounds that the focus
  // loss itself had stopped.
  hum->Pause();
  const float heard = hum->time();
  Focus(false);
  w.Step(5);
  Focus(true);
  w.StepSeconds(0.5);
  EXPECT_EQ(hum->time(), heard);
}

TEST_F(PauseTest, FocusLossSavesTheSettings) {
  SaveStore& store = *SaveStore::Of(w.engine());
  // Nothing is stored yet, so the record found below must come from the focus loss.
  ASSERT_FALSE(store.Exists("Settings"));
  Focus(false);
  w.Step(1);
  EXPECT_TRUE(store.Exists("Settings"));
}

}  // namespace
}  // namespace nw::test
