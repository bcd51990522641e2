#pragma once
// The input seam. A backend (the SDL window, or a scripted file in the headless runner) reports
// what the devices hold now; Input turns that into this frame's state: keys held, went down and
// went up, raw named axes, touches, the headset pose and the connected joysticks.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/input/KeyCode.h"

namespace nw {

class Engine;
class Input;
class ScriptPilot;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};       // pixels from the bottom left of the screen
  Vec2 deltaPosition{0.0f};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// What the devices report at the start of a frame.
struct DeviceState {
  std::array<bool, static_cast<size_t>(KeyCode::Last) + 1> keys{};
  std::map<std::string, float> axes;  // raw stick axes: "Horizontal", "Vertical", ...
  Vec2 mousePosition{0.0f};
  Vec2 mouseDelta{0.0f};              // pixels moved since the last frame
  std::map<int, Vec2> fingers;        // finger id -> position, while touching
  Quat headRotation{1, 0, 0, 0};      // the headset pose
  Vec3 headPosition{0.0f};
  std::vector<std::string> joysticks;
  bool focused = true;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Fills in what the devices hold now; `realTime` is the engine's real time in seconds.
  virtual void Poll(DeviceState& state, double realTime) = 0;
  // The input that reads it, told once before the first Poll (an input script reads the game's
  // state and steers through the pilot).
  virtual void Attach(Input&) {}
};

class Input : public Subsystem {
 public:
  Input(Engine& engine, std::unique_ptr<InputBackend> backend);
  static Input* Of(Engine& engine);

  // Reads the devices. A change of the window's focus pauses the game or ends the pause, the
  // same way for the window and for an input script.
  void BeginFrame() override;
  bool runsWhilePaused() const override { return true; }

  bool GetKey(KeyCode k) const { return Held(now_, k); }
  bool GetKeyDown(KeyCode k) const { return Held(now_, k) && !Held(before_, k); }
  bool GetKeyUp(KeyCode k) const { return !Held(now_, k) && Held(before_, k); }
  bool GetKey(int code) const { return GetKey(static_cast<KeyCode>(code)); }
  bool GetKeyDown(int code) const { return GetKeyDown(static_cast<KeyCode>(code)); }
  bool GetMouseButton(int b) const { return GetKey(static_cast<KeyCode>(323 + b)); }
  bool GetMouseButtonDown(int b) const { return GetKeyDown(static_cast<KeyCode>(323 + b)); }
  // Raw value of a named axis, -1..1: "Horizontal" and "Vertical" are the stick; "Mouse X" and
  // "Mouse Y" the mouse motion of this frame (0.1 per pixel).
  float GetAxisRaw(const std::string& name) const;
  bool anyKey() const;

  Vec2 mousePosition() const { return now_.mousePosition; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  Quat headRotation() const { return now_.headRotation; }
  Vec3 headPosition() const { return now_.headPosition; }
  // Connected joysticks, without empty names left by pads that went away.
  std::vector<std::string> GetJoystickNames() const;
  bool focused() const { return now_.focused; }
  // Whether the game wants the mouse pointer held for looking: a window hides and captures it
  // while it has focus. Menus let it go while they show and take it back when they close.
  bool pointerCaptured() const { return pointerCaptured_; }
  void SetPointerCaptured(bool captured) { pointerCaptured_ = captured; }

  // For tests: overrides what the backend said. A change made between frames shows in the next
  // frame (a key set then "went down" in it) and stands until changed back.
  DeviceState& state() { return now_; }
  void SetBackend(std::unique_ptr<InputBackend> backend);
  Engine& engine() const { return engine_; }

  // Who steers for the input script's look, aim and walkto: the level's player, while it lives.
  void SetPilot(ScriptPilot* pilot) { pilot_ = pilot; }
  ScriptPilot* pilot() const { return pilot_; }

 private:
  static bool Held(const DeviceState& s, KeyCode k) {
    const int i = static_cast<int>(k);
    if (i <= 0 || i > static_cast<int>(KeyCode::Last)) return false;
    if (s.keys[static_cast<size_t>(i)]) return true;
    // A button of "any joystick" is held while that button is held on one of the pads.
    const int generic = static_cast<int>(KeyCode::JoystickButton0);
    if (i < generic || i >= generic + kJoystickButtons) return false;
    for (int j = 1; j <= kMaxJoysticks; ++j)
      if (s.keys[static_cast<size_t>(JoystickButton(j, i - generic))]) return true;
    return false;
  }

  Engine& engine_;
  std::unique_ptr<InputBackend> backend_;
  DeviceState now_, before_;
  DeviceState begun_;  // what the last frame began with, before any test override
  std::vector<Touch> touches_;
  bool pointerCaptured_ = true;
  ScriptPilot* pilot_ = nullptr;
};

}  // namespace nw
