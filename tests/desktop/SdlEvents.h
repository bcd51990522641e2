#pragma once
// Desktop tests speak SDL: with the "dummy" video driver, events pushed into SDL's queue come out
// of it as the window's would, for SdlInput to handle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace nw::test {

class SdlEventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ready_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) == 0;
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    Push(e);
  }
  static void Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
  }
  static void Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
  }
  static void Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    Push(e);
  }

 private:
  static inline bool ready_ = false;
};

}  // namespace nw::test
