#pragma once
// The desktop's devices as the input seam sees them: keyboard and mouse, and game controllers
// through SDL's game controller API, plugged in and out while the game runs. The window hands
// every SDL event here; Poll copies what the devices hold into the frame's DeviceState.
//
// Controllers take the joystick numbers 1..8 in the order they were plugged in; their buttons
// come as JoystickNButtonM and as the button of any joystick, and the left stick is the
// "Horizontal" / "Vertical" axis pair.
//
// While the simulated headset runs (headset play on the desktop), the mouse is the player's head:
// its motion turns the headset pose instead of being reported as mouse motion, so nothing turns
// the view twice, and the space bar is the viewer's touch button, a finger on the screen's centre.
//
// A touch screen's fingers are the input's touches, numbered from 1 in the order they came (the
// mouse events SDL makes up from them are dropped, so a finger never also turns the view).
//
// A key or button pressed and let go between two frames (a quick tap at a low frame rate) is
// reported held for one frame, so the game sees every press once.
//
// Escape belongs to the window: the first lets the pointer go and holds the game as a focus loss
// does, a click in the window takes the pointer back, and a second Escape asks to quit.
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
  void SetWindowWidth(int width) { windowWidth_ = width; }
  // The runner says whether the simulated headset runs; switching it off faces the head forward.
  void SetHeadsetMode(bool on);
  bool headsetMode() const { return headsetMode_; }
  void HandleEvent(const SDL_Event& e);
  void Poll(DeviceState& state, double realTime) override;

  // Whether the game has the player: the window has the focus.
  bool focused() const { return focused_; }

  // SDL's key to ours; None for keys the game has no code for.
  static KeyCode FromScancode(SDL_Scancode s);

  static constexpr float kHeadDegreesPerPixel = 0.15f;
  static constexpr float kMaxHeadPitch = 85;
  static constexpr int kViewerFinger = 0;

 private:
  struct Pad {
    SDL_GameController* controller;
    int slot;  // 1..8
    std::string name;
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  void SetKey(KeyCode k, bool down);

  std::array<bool, static_cast<size_t>(KeyCode::Last) + 1> keys_{};
  std::array<bool, static_cast<size_t>(KeyCode::Last) + 1> pressedSincePoll_{};
  Vec2 mouse_{0.0f}, mouseDelta_{0.0f};
  std::map<SDL_JoystickID, Pad> pads_;
  std::map<SDL_FingerID, int> fingerIds_;
  std::map<int, Vec2> fingers_;
  bool focused_ = true;
  int windowHeight_ = 720;
  int windowWidth_ = 1280;
  bool headsetMode_ = false;
  float headYaw_ = 0, headPitch_ = 0;  // degrees; looking down is positive pitch
};

}  // namespace nw
