#pragma once
// The desktop's devices as the input seam sees them: keyboard and mouse, and game controllers
// through SDL's game controller API, plugged in and out while the game runs. The window hands
// every SDL event here; Poll copies what the devices hold into the frame's DeviceState.
//
// Controllers take the joystick numbers 1..8 in the order they were plugged in; their buttons
// come as JoystickNButtonM and as the button of any joystick, and the left stick is the
// "Horizontal" / "Vertical" axis pair.
#include <SDL.h>

#include <map>
#include <string>

#include "engine/input/Input.h"

namespace nw {

class SdlInput : public InputBackend {
 public:
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Window height in pixels, to turn SDL's top-left mouse positions into ours (bottom left).
  void SetWindowHeight(int height) { windowHeight_ = height; }
  void HandleEvent(const SDL_Event& e);
  void Poll(DeviceState& state, double realTime) override;

  bool focused() const { return focused_; }

  // SDL's key to ours; None for keys the game has no code for.
  static KeyCode FromScancode(SDL_Scancode s);

 private:
  struct Pad {
    SDL_GameController* controller;
    int slot;  // 1..8
    std::string name;
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);

  std::array<bool, static_cast<size_t>(KeyCode::Last) + 1> keys_{};
  Vec2 mouse_{0.0f}, mouseDelta_{0.0f};
  std::map<SDL_JoystickID, Pad> pads_;
  bool focused_ = true;
  int windowHeight_ = 720;
};

}  // namespace nw
