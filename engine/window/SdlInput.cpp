/*
 * Turns SDL events into the device state the game reads once a frame. HandleEvent updates what is
 * held now (keys, fingers, mouse, pads) and adds up what happened since the last frame (mouse
 * motion, fresh presses); Poll copies both out and clears the second kind. Keyboard keys, mouse
 * buttons and pad buttons share one table written through SetKey. SetHeadsetMode decides whether
 * Poll reports mouse motion or turns it into a head rotation.
 */
#include "engine/window/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace nw {

namespace {

constexpr float kStickDeadZone = 0.2f;

// Scales to -1..1; the clamp is for -32768, which would land just below -1. Values past the dead
// zone are not rescaled: raw 6000 (0.18) gives 0, raw 8000 gives about 0.24.
float Stick(Sint16 raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return std::abs(v) < kStickDeadZone ? 0.0f : v;
}

}  // namespace

// Without controller support only a warning is logged; keyboard, mouse and touch do not depend on
// it.
SdlInput::SdlInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning(std::string("Input: no game controller support: ") + SDL_GetError());
}

// Controllers have to be closed before their subsystem shuts down.
SdlInput::~SdlInput() {
  for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The range checks need both enums to run consecutively: C is two past A in SDL, so it becomes
// KeyCode::A + 2. SDL places 0 after 9, on the main row and the keypad alike, so the zeros are
// matched in the switch.
KeyCode SdlInput::FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
  switch (s) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_PAUSE: return KeyCode::Pause;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDL_SCANCODE_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    default: return KeyCode::None;
  }
}

// The device index is only good for opening, as it shifts when devices come and go; pads are
// therefore stored by their instance id, which stays the same while connected.
void SdlInput::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // Opening a controller twice raises SDL's reference count, so this close drops the extra
  // reference and leaves the stored pad open.
  if (pads_.count(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  // Takes the lowest free number: with 1 and 3 in use, the new pad becomes 2.
  int slot = 1;
  while (std::any_of(pads_.begin(), pads_.end(), [&](auto& kv) { return kv.second.slot == slot; })) ++slot;
  if (slot > kMaxJoysticks) {
    SDL_GameControllerClose(c);
    return;
  }
  const char* name = SDL_GameControllerName(c);
  pads_[id] = Pad{c, slot, name ? name : "Controller"};
  Log::Info("Input: controller " + pads_[id].name + " connected as joystick " + std::to_string(slot));
}

void SdlInput::Close(SDL_JoystickID id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // Release its buttons while the slot is still known, or one held at unplugging would stay down.
  for (int b = 0; b < kJoystickButtons; ++b) SetKey(JoystickButton(it->second.slot, b), false);
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
}

// A press is also latched in pressedSincePoll_, which a release leaves alone, so a down and up
// between two polls still reaches Poll.
void SdlInput::SetKey(KeyCode k, bool down) {
  if (k == KeyCode::None) return;
  keys_[static_cast<size_t>(k)] = down;
  if (down) pressedSincePoll_[static_cast<size_t>(k)] = true;
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      SetKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = fingerIds_.find(e.tfinger.fingerId);
      if (it == fingerIds_.end()) {
        // A finger whose start was not seen, or was forgotten on focus loss, is ignored until it
        // touches down again.
        if (e.type != SDL_FINGERDOWN) break;
        // Counting starts at 1 because 0 is kViewerFinger. A lifted finger's number is free for
        // the next one.
        int id = 1;
        while (fingers_.count(id)) ++id;
        it = fingerIds_.emplace(e.tfinger.fingerId, id).first;
      }
      if (e.type == SDL_FINGERUP) {
        fingers_.erase(it->second);
        fingerIds_.erase(it);
      } else {
        // SDL gives touches as 0..1 from the top left: (0.25, 0.25) in a 1280x720 window becomes
        // (320, 540).
        fingers_[it->second] = Vec2(e.tfinger.x * static_cast<float>(windowWidth_),
                                    (1.0f - e.tfinger.y) * static_cast<float>(windowHeight_));
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = Vec2(static_cast<float>(e.motion.x), static_cast<float>(windowHeight_ - e.motion.y));
      // Added up, since several motions can arrive before one poll; y is negated so that up is
      // positive.
      mouseDelta_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // SDL numbers left, middle, right; ours are left, right, middle.
      const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button + 1;
      if (b >= 0 && b <= 6) SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    // For an added device `which` is a device index, for a removed one an instance id, as Open and
    // Close expect.
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      if (it != pads_.end() && e.cbutton.button < kJoystickButtons)
        SetKey(JoystickButton(it->second.slot, e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        keys_.fill(false);  // keys let go while away never send their release
        // Drops latched taps too, or the next poll would still report a press from before the
        // loss.
        pressedSincePoll_.fill(false);
        fingers_.clear();
        fingerIds_.clear();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
      }
      break;
    default: break;
  }
}

void SdlInput::SetHeadsetMode(bool on) {
  // Repeating the current mode must not reset the head; only a real change faces it forward.
  if (on == headsetMode_) return;
  headsetMode_ = on;
  headYaw_ = headPitch_ = 0;
}

void SdlInput::Poll(DeviceState& state, double) {
  // Held now, or pressed at some time since the last poll.
  for (size_t k = 0; k < keys_.size(); ++k) state.keys[k] = keys_[k] || pressedSincePoll_[k];
  pressedSincePoll_.fill(false);
  const bool held = focused();
  state.mousePosition = mouse_;
  const Vec2 moved = held ? mouseDelta_ : Vec2(0.0f);
  // Cleared even without focus, so motion from that time does not jump the view on return.
  mouseDelta_ = Vec2(0.0f);
  state.focused = held;
  state.fingers = fingers_;
  if (headsetMode_) {
    // At 0.15 degrees a pixel, 100 pixels right turn a yaw of 350 by 15, which wraps to 5.
    headYaw_ = math::Repeat(headYaw_ + moved.x * kHeadDegreesPerPixel, 360);
    // Mouse up is positive y but looking up is negative pitch, hence the minus.
    headPitch_ = std::clamp(headPitch_ - moved.y * kHeadDegreesPerPixel, -kMaxHeadPitch, kMaxHeadPitch);
    state.mouseDelta = Vec2(0.0f);
    if (state.keys[static_cast<size_t>(KeyCode::Space)])
      state.fingers[kViewerFinger] = Vec2(static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)) * 0.5f;
    else
      state.fingers.erase(kViewerFinger);
  } else {
    state.mouseDelta = moved;
  }
  // Outside headset mode both angles are 0, so this is the forward pose.
  state.headRotation = math::Euler(headPitch_, headYaw_, 0);
  // The first pad's left stick (by joystick number) drives the movement axes.
  float h = 0, v = 0;
  // One above the highest slot, so the first pad seen is taken. The map is ordered by instance id,
  // not slot, so the lowest slot has to be searched for.
  int first = kMaxJoysticks + 1;
  std::vector<std::string> names(static_cast<size_t>(pads_.empty() ? 0 : kMaxJoysticks));
  int highest = 0;
  for (auto& [_, pad] : pads_) {
    names[static_cast<size_t>(pad.slot - 1)] = pad.name;
    highest = std::max(highest, pad.slot);
    if (pad.slot < first) {
      first = pad.slot;
      h = Stick(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX));
      v = -Stick(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY));  // SDL's y points down
    }
  }
  // Cut after the highest slot in use; a gap keeps an empty name, so pads 1 and 3 give three
  // entries.
  names.resize(static_cast<size_t>(highest));
  state.joysticks = std::move(names);
  state.axes["Horizontal"] = h;
  state.axes["Vertical"] = v;
}

}  // namespace nw
