// The headset runtime's start-up over frames and its repeatable start and stop, and the screen
// fade's timing and open flag.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/xr/ScreenFade.h"
#include "engine/xr/XRManager.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// The limit of 10 keeps a loader that never finishes from hanging the test. A count of exactly 3
// also proves that the repeated requests in the loop did not restart the wait.
TEST(XRRuntime, LoaderInitialisationCompletesOverFrames) {
  TestWorld world;
  XRManager& xr = *XRManager::Of(world.engine());
  xr.initializationFrames = 3;
  EXPECT_EQ(xr.activeLoader(), nullptr);
  xr.InitializeLoader();
  EXPECT_TRUE(xr.isInitializing());
  int frames = 0;
  while (!xr.isInitializationComplete() && frames < 10) {
    EXPECT_EQ(xr.activeLoader(), nullptr);
    world.Step();
    ++frames;
    xr.InitializeLoader();  // asking again while loading does not start over
  }
  EXPECT_EQ(frames, 3);
  ASSERT_NE(xr.activeLoader(), nullptr);
  EXPECT_EQ(xr.activeLoader()->name, "Simulated Headset");
}

// Takes the runtime through its states in order: never started, running, stopped, unloaded and up
// again. The doubled calls check that the second one changes nothing.
TEST(XRRuntime, StartAndStopAreSafeToRepeatInAnyState) {
  TestWorld world;
  XRManager& xr = *XRManager::Of(world.engine());
  // Stopping a runtime that never ran: the touch-play level start does this every time.
  xr.StopSubsystems();
  xr.DeinitializeLoader();
  xr.StartSubsystems();
  EXPECT_FALSE(xr.subsystemsRunning()) << "no loader, nothing to start";
  xr.InitializeLoader();
  world.Step(5);
  xr.StartSubsystems();
  xr.StartSubsystems();
  EXPECT_TRUE(xr.subsystemsRunning());
  xr.StopSubsystems();
  xr.StopSubsystems();
  EXPECT_FALSE(xr.subsystemsRunning());
  xr.DeinitializeLoader();
  xr.DeinitializeLoader();
  EXPECT_EQ(xr.activeLoader(), nullptr);
  EXPECT_FALSE(xr.isInitializationComplete());
  // And it can be brought up again.
  xr.InitializeLoader();
  world.Step(5);
  EXPECT_NE(xr.activeLoader(), nullptr);
}

// Completion says only that the attempt is over, not that a headset was found, so code waiting on
// it must still check activeLoader before relying on one.
TEST(XRRuntime, WithoutAHeadsetInitialisationCompletesWithNoLoader) {
  TestWorld world;
  XRManager& xr = *XRManager::Of(world.engine());
  xr.headsetPresent = false;
  xr.InitializeLoader();
  world.Step(5);
  EXPECT_TRUE(xr.isInitializationComplete());
  EXPECT_EQ(xr.activeLoader(), nullptr);
  xr.StartSubsystems();
  EXPECT_FALSE(xr.subsystemsRunning());
}

// Eyes starts clear and fades in one second; MenuCam starts black and fades in half a second. The
// fade member is the one on Eyes.
class Fades : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [
      { "name": "Eyes", "tag": "MainCamera", "components": [ { "component": "Camera" },
          { "component": "ScreenFade", "fadeTime": 1 } ] },
      { "name": "MenuCam", "components": [ { "component": "Camera" },
          { "component": "ScreenFade", "fadeTime": 0.5, "startClosed": true } ] }
    ] })", &error)) << error;
    fade = world.Find("Eyes")->GetComponent<ScreenFade>();
  }
  TestWorld world;
  ScreenFade* fade = nullptr;
};

TEST_F(Fades, OpenAtStartAndFadeTakesTheFadeTimeInRealTime) {
  EXPECT_TRUE(fade->isOpen());
  EXPECT_EQ(fade->fadeLevel(), 0.0f);
  fade->FadeToBlack();
  EXPECT_FALSE(fade->isOpen()) << "the flag changes when the fade starts";
  // At this scale half a second of real time is half a microsecond of game time, so a fade driven
  // by game time would hardly move.
  world.engine().SetTimeScale(1e-6);  // the paused headset menu
  world.StepSeconds(0.5);
  EXPECT_NEAR(fade->fadeLevel(), 0.5f, 1e-6f);
  EXPECT_NEAR(fade->overlayColor().a, 0.5f, 1e-6f);
  world.StepSeconds(0.5);
  EXPECT_EQ(fade->fadeLevel(), 1.0f);
  EXPECT_FALSE(fade->fading());
  fade->SetFadeTime(0.25f);
  fade->FadeFromBlack();
  EXPECT_TRUE(fade->isOpen());
  world.StepSeconds(0.25);
  EXPECT_EQ(fade->fadeLevel(), 0.0f);
}

// With a fade time of 1, two quarter seconds give 0.5; a second FadeToBlack that began again from
// zero would leave 0.25. Turning back keeps the same speed, so another quarter second goes from
// 0.5 to 0.25.
TEST_F(Fades, RedundantRequestsAreIgnored) {
  fade->FadeFromBlack();  // already open: nothing to do
  world.Step();
  EXPECT_EQ(fade->fadeLevel(), 0.0f);
  fade->FadeToBlack();
  world.StepSeconds(0.25);
  fade->FadeToBlack();  // already closing: keeps its pace
  world.StepSeconds(0.25);
  EXPECT_NEAR(fade->fadeLevel(), 0.5f, 1e-6f);
  // Opening half-way turns the fade back from where it stands.
  fade->FadeFromBlack();
  world.StepSeconds(0.25);
  EXPECT_NEAR(fade->fadeLevel(), 0.25f, 1e-6f);
}

TEST_F(Fades, StartClosedBeginsBlackAndOpensByItself) {
  auto* menu = world.Find("MenuCam")->GetComponent<ScreenFade>();
  world.Step();
  EXPECT_TRUE(menu->isOpen());
  // One frame has already taken a little off the black, hence 0.9 and not 1.
  EXPECT_GT(menu->fadeLevel(), 0.9f);
  world.StepSeconds(0.5);
  EXPECT_EQ(menu->fadeLevel(), 0.0f);
}

// The scene has two fades on two cameras, so a size of 1 shows that the lookup goes by camera. A
// disabled fade leaves the list at once, with no frame run.
TEST_F(Fades, TheRendererFindsTheFadeOnItsCamera) {
  RenderWorld& rw = *RenderWorld::Of(world.engine());
  auto* eyes = world.Find("Eyes")->GetComponent<Camera>();
  ASSERT_EQ(rw.OverlaysOf(eyes).size(), 1u);
  fade->FadeToBlack();
  world.StepSeconds(1);
  EXPECT_EQ(rw.OverlaysOf(eyes)[0]->overlayColor(), Color(0, 0, 0, 1));
  fade->SetEnabled(false);
  EXPECT_TRUE(rw.OverlaysOf(eyes).empty());
}

}  // namespace
}  // namespace nw
