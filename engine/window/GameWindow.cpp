/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps it in step with the game. Create
 * returns null and a reason when a step fails. PumpEvents empties SDL's event queue into the input
 * and returns false once closing was asked for. SyncScreen carries size and full screen both ways,
 * using the version of Screen to notice requests from the game. The mouse is captured only while
 * it is wanted and the window has the focus.
 */
#include "engine/window/GameWindow.h"

#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace nw {

namespace {
bool Set(const char* variable) {
  const char* v = std::getenv(variable);
  // A variable that is set but empty counts as not set.
  return v && *v;
}
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Create(const std::string& title, int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<GameWindow> {
    // The error text is read before a half-built window is destroyed, as the SDL calls of its
    // destructor could replace it.
    if (error) *error = why + ": " + SDL_GetError();
    return nullptr;
  };
  // Without a display SDL would fall back to a window nobody sees, and the game would run on
  // unseen; unless a video driver was asked for by name, say so instead.
  const bool driverAsked = Set("SDL_VIDEODRIVER");
  auto noDisplay = [&]() -> std::unique_ptr<GameWindow> {
    if (error) *error = kNoDisplay;
    return nullptr;
  };
  if (!driverAsked && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return noDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
  // SDL returns null when no driver is running, and a std::string must not be built from null.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverAsked && (driver == "offscreen" || driver == "dummy")) {
    // No GameWindow exists yet whose destructor would balance the SDL_InitSubSystem above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return noDisplay();
  }
  // SDL applies these attributes when the window and context are made, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own framebuffers
  // From here on the object owns the video subsystem: an early return destroys it, and its
  // destructor closes whatever was already opened.
  std::unique_ptr<GameWindow> w(new GameWindow);
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) return fail("no window");
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail("no OpenGL 3.3 core context");
  // Missing vsync is only worth a warning; the window still works without it.
  if (SDL_GL_SetSwapInterval(1) != 0) Log::Warning("Window: no vsync on this display");
  w->UpdateMouseCapture();
  return w;
}

GameWindow::~GameWindow() {
  SDL_SetRelativeMouseMode(SDL_FALSE);
  // The context goes before its window, and either can be null when Create gave up halfway.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GameWindow::drawableWidth() const {
  int w = 0, h = 0;
  // Asks for pixels, which on a high-DPI display can be more than the window size in screen units.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GameWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

bool GameWindow::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::SetFullScreen(bool on) {
  if (on == fullScreen()) return;
  // Desktop full screen: no mode switch, so alt-tab and focus loss stay quick.
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::UpdateMouseCapture() { SDL_SetRelativeMouseMode(focused_ && captureWanted_ ? SDL_TRUE : SDL_FALSE); }

bool GameWindow::PumpEvents(SdlInput& input) {
  bool open = true;
  SDL_Event e;
  input.SetWindowHeight(drawableHeight());
  input.SetWindowWidth(drawableWidth());
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        UpdateMouseCapture();
      }
    }
    // Key repeats are left out, so holding F11 switches full screen once.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.scancode == SDL_SCANCODE_F11) SetFullScreen(!fullScreen());
      if (onKey) onKey(e.key.keysym.scancode);
    }
    // An event that onEvent claims by returning true does not reach the input, though the window
    // and key handling above has already seen it.
    if (onEvent && onEvent(e)) continue;
    input.HandleEvent(e);
  }
  return open;
}

void GameWindow::SyncScreen(Screen& screen) {
  if (screen.version() != screenVersion_) {
    if (screenVersion_ != ~0ull) {  // the first look only adopts the window as it opened
      SetFullScreen(screen.fullScreen());
      if (!screen.fullScreen()) SDL_SetWindowSize(window_, screen.width(), screen.height());
    }
  }
  const int w = drawableWidth(), h = drawableHeight();
  // Whatever the window really ended up with is written back, because the user can resize it and
  // the window system need not grant the requested size.
  if (w != screen.width() || h != screen.height() || fullScreen() != screen.fullScreen())
    screen.SetResolution(w, h, fullScreen());
  // Read after SetResolution, so that a version raised by that call is not taken for a new request
  // next time.
  screenVersion_ = screen.version();
}

}  // namespace nw
