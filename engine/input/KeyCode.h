#pragma once
// Key codes: one ordered enumeration of keyboard keys, mouse buttons and joystick buttons. A
// button of "any joystick" comes before the buttons of joystick 1..8, which are numbered higher,
// so a scan from low to high meets the generic code first.
#include <optional>
#include <string>
#include <string_view>

namespace nw {

enum class KeyCode : int {
  None = 0,
  Backspace = 8, Tab = 9, Return = 13, Pause = 19, Escape = 27, Space = 32, Quote = 39,
  Comma = 44, Minus = 45, Period = 46, Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Semicolon = 59, Equals = 61, LeftBracket = 91, Backslash = 92, RightBracket = 93, BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  JoystickButton0 = 330,  // ..JoystickButton19 = 349: a button of any joystick
  Joystick1Button0 = 350, // ..Joystick8Button19 = 509: 20 buttons for each of joysticks 1..8
  Last = 509,
};

inline constexpr int kJoystickButtons = 20;
inline constexpr int kMaxJoysticks = 8;

// Button `button` (0..19) of any joystick (joystick 0) or of joystick 1..8.
KeyCode JoystickButton(int joystick, int button);
// The key code's name as the input script and the log write it ("W", "LeftShift",
// "Joystick2Button5"); "" for a number that names no key.
std::string KeyCodeName(KeyCode code);
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace nw
