#pragma once
// The game's desktop window: SDL2 with an OpenGL 3.3 core context (libepoxy loads the calls),
// vsync, resizable, F11 between window and full screen. It applies the engine's Screen
// requests (resolution, full screen) whenever Screen::version() changes, and writes the real
// drawable size back so cameras and canvases match the window. The mouse is captured for
// mouse-look while the window has focus and the player has not let it go with Escape.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/window/SdlInput.h"

namespace nw {

class Screen;

class GameWindow {
 public:
  static constexpr const char* kNoDisplay = "no display to open a window on";
  // Null with a message when there is no display, SDL has no video or no GL 3.3 core context.
  static std::unique_ptr<GameWindow> Create(const std::string& title, int width, int height, std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles the window's events and hands the rest to `input`; false once the window was closed
  // or the player asked to quit.
  bool PumpEvents(SdlInput& input);
  // Resizes or switches to full screen when the engine asked for it since the last call, and
  // keeps the screen at the window's real size.
  void SyncScreen(Screen& screen);
  void Swap() { SDL_GL_SwapWindow(window_); }
  int drawableWidth() const;
  int drawableHeight() const;
  bool fullScreen() const;
  void SetFullScreen(bool on);
  // The game's wish to hold the pointer for looking (Input::pointerCaptured); the pointer is
  // only held while the window also has focus.
  void SetCaptureWanted(bool wanted) {
    if (wanted == captureWanted_) return;
    captureWanted_ = wanted;
    UpdateMouseCapture();
  }
  // Keys the window itself answers (F3 shows the heads-up overlay).
  std::function<void(SDL_Scancode)> onKey;
  // Sees every event first; true keeps it from the game (a panel over the game that has it).
  std::function<bool(const SDL_Event&)> onEvent;
  SDL_Window* sdlWindow() const { return window_; }
  SDL_GLContext glContext() const { return context_; }

 private:
  GameWindow() = default;
  void UpdateMouseCapture();
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  uint64_t screenVersion_ = ~0ull;
  bool focused_ = true;
  bool captureWanted_ = true;
};

}  // namespace nw
