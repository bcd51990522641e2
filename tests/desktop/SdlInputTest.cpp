// The desktop devices as the input seam sees them: SDL events pushed into the queue with the
// "dummy" video driver, handed to SdlInput as the window hands them, read back as a DeviceState.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/window/SdlInput.h"
#include "tests/desktop/SdlEvents.h"

namespace nw::test {
namespace {

class SdlInputTest : public SdlEventsTest {
 protected:
  // One frame: the window drains the queue into the input, then the engine polls it.
  DeviceState Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input->HandleEvent(e);
    input->Poll(state, 0);
    return state;
  }
  bool Held(const DeviceState& s, KeyCode k) { return s.keys[static_cast<size_t>(k)]; }

  std::unique_ptr<SdlInput> input = std::make_unique<SdlInput>();
  DeviceState state;
};

TEST_F(SdlInputTest, KeysAreHeldFromDownToUp) {
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_LSHIFT, true);
  DeviceState s = Frame();
  EXPECT_TRUE(Held(s, KeyCode::W));
  EXPECT_TRUE(Held(s, KeyCode::LeftShift));
  EXPECT_TRUE(Held(Frame(), KeyCode::W));  // still held with no new event
  Key(SDL_SCANCODE_W, false);
  s = Frame();
  EXPECT_FALSE(Held(s, KeyCode::W));
  EXPECT_TRUE(Held(s, KeyCode::LeftShift));
}

TEST_F(SdlInputTest, MouseMotionAddsUpWithinAFrameAndPointsUpTheScreen) {
  input->SetWindowHeight(600);
  Motion(100, 50, 4, -3);
  Motion(110, 40, 6, -2);
  DeviceState s = Frame();
  EXPECT_EQ(s.mouseDelta, Vec2(10, 5));          // SDL's y grows down; ours up
  EXPECT_EQ(s.mousePosition, Vec2(110, 560));    // from the bottom left
  EXPECT_EQ(Frame().mouseDelta, Vec2(0.0f));     // no motion in the next frame
}

TEST_F(SdlInputTest, FocusLossLetsGoOfEveryKeyAndStopsTheMouse) {
  Key(SDL_SCANCODE_D, true);
  ASSERT_TRUE(Held(Frame(), KeyCode::D));
  Focus(false);
  Motion(0, 0, 20, 0);
  DeviceState s = Frame();
  EXPECT_FALSE(s.focused);
  EXPECT_FALSE(Held(s, KeyCode::D));  // its release never comes while away
  EXPECT_EQ(s.mouseDelta, Vec2(0.0f));
  Focus(true);
  EXPECT_TRUE(Frame().focused);
}

// A press and its release between two frames (a quick tap at a low frame rate) is held for
// exactly one frame, for keys and mouse buttons alike.
TEST_F(SdlInputTest, ATapWithinOneFrameIsHeldForThatFrameOnly) {
  Key(SDL_SCANCODE_E, true);
  Key(SDL_SCANCODE_E, false);
  Button(SDL_BUTTON_LEFT, true);
  Button(SDL_BUTTON_LEFT, false);
  DeviceState s = Frame();
  EXPECT_TRUE(Held(s, KeyCode::E));
  EXPECT_TRUE(Held(s, KeyCode::Mouse0));
  s = Frame();
  EXPECT_FALSE(Held(s, KeyCode::E));
  EXPECT_FALSE(Held(s, KeyCode::Mouse0));
  // A release that only comes in a later frame ends the hold then, not sooner.
  Key(SDL_SCANCODE_E, true);
  EXPECT_TRUE(Held(Frame(), KeyCode::E));
  EXPECT_TRUE(Held(Frame(), KeyCode::E));
  Key(SDL_SCANCODE_E, false);
  EXPECT_FALSE(Held(Frame(), KeyCode::E));
}

TEST_F(SdlInputTest, ATapOfTheViewerButtonTouchesTheScreenForOneFrame) {
  input->SetHeadsetMode(true);
  Key(SDL_SCANCODE_SPACE, true);
  Key(SDL_SCANCODE_SPACE, false);
  EXPECT_EQ(Frame().fingers.count(SdlInput::kViewerFinger), 1u);
  EXPECT_TRUE(Frame().fingers.empty());
}

// A touch screen's fingers are touches numbered from 1, placed from the bottom left; the mouse
// events SDL makes up from them neither move the view nor click.
TEST_F(SdlInputTest, FingersOnATouchScreenAreTouchesAndTheirMadeUpMouseEventsAreDropped) {
  input->SetWindowWidth(800);
  input->SetWindowHeight(600);
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  };
  finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.which = SDL_TOUCH_MOUSEID;
  m.motion.xrel = 40;
  Push(m);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.which = SDL_TOUCH_MOUSEID;
  b.button.button = SDL_BUTTON_LEFT;
  Push(b);
  DeviceState s = Frame();
  ASSERT_EQ(s.fingers.size(), 2u);
  EXPECT_EQ(s.fingers.at(1), Vec2(200, 450));
  EXPECT_EQ(s.fingers.at(2), Vec2(400, 300));
  EXPECT_EQ(s.mouseDelta, Vec2(0.0f));
  EXPECT_FALSE(Held(s, KeyCode::Mouse0));
  finger(SDL_FINGERMOTION, 78, 0.5f, 0.0f);
  finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
  s = Frame();
  ASSERT_EQ(s.fingers.size(), 1u);
  EXPECT_EQ(s.fingers.at(2), Vec2(400, 600));
  finger(SDL_FINGERDOWN, 79, 0, 1);  // takes the lowest free number
  EXPECT_EQ(Frame().fingers.at(1), Vec2(0, 0));
}

// Escape is the game's: it reaches the game as a key (the pause menu answers it), and so does a
// click, whether the pointer is held or free.
TEST_F(SdlInputTest, EscapeAndClicksReachTheGame) {
  Key(SDL_SCANCODE_ESCAPE, true);
  DeviceState s = Frame();
  EXPECT_TRUE(Held(s, KeyCode::Escape));
  EXPECT_TRUE(s.focused);
  Key(SDL_SCANCODE_ESCAPE, false);
  Button(SDL_BUTTON_LEFT, true);
  s = Frame();
  EXPECT_FALSE(Held(s, KeyCode::Escape));
  EXPECT_TRUE(Held(s, KeyCode::Mouse0));
}

TEST_F(SdlInputTest, WhileTheHeadsetRunsTheMouseTurnsTheHeadInsteadOfTheView) {
  input->SetWindowWidth(800);
  input->SetWindowHeight(600);
  input->SetHeadsetMode(true);
  Motion(0, 0, 100, 0);  // right: yaw
  DeviceState s = Frame();
  EXPECT_EQ(s.mouseDelta, Vec2(0.0f));
  Vec3 e = math::ToEuler(s.headRotation);
  EXPECT_NEAR(math::DeltaAngle(0, e.y), 100 * SdlInput::kHeadDegreesPerPixel, 1e-3f);
  EXPECT_NEAR(math::DeltaAngle(0, e.x), 0, 1e-3f);
  Motion(0, 0, 0, 100);  // down the screen: looking down, pitch positive
  e = math::ToEuler(Frame().headRotation);
  EXPECT_NEAR(math::DeltaAngle(0, e.x), 100 * SdlInput::kHeadDegreesPerPixel, 1e-3f);
  Motion(0, 0, 0, 100000);  // never past straight down
  e = math::ToEuler(Frame().headRotation);
  EXPECT_NEAR(math::DeltaAngle(0, e.x), SdlInput::kMaxHeadPitch, 1e-2f);

  // The space bar is the viewer's touch: a finger at the centre while held.
  Key(SDL_SCANCODE_SPACE, true);
  s = Frame();
  ASSERT_EQ(s.fingers.count(SdlInput::kViewerFinger), 1u);
  EXPECT_EQ(s.fingers.at(SdlInput::kViewerFinger), Vec2(400, 300));
  Key(SDL_SCANCODE_SPACE, false);
  EXPECT_TRUE(Frame().fingers.empty());

  // Headset off: the head faces forward, the mouse is the mouse, the space bar only a key.
  input->SetHeadsetMode(false);
  Motion(0, 0, 7, 0);
  Key(SDL_SCANCODE_SPACE, true);
  s = Frame();
  EXPECT_EQ(s.mouseDelta, Vec2(7, 0));
  EXPECT_TRUE(s.fingers.empty());
  EXPECT_NEAR(std::abs(s.headRotation.w), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace nw::test
