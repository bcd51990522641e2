/*
 * Translates key codes to names and back, and computes joystick button codes. One table, built on
 * first use, serves both directions: KeyCodeName looks a code up in it, ParseKeyCode searches its
 * values. The numbers here must agree with the KeyCode enumeration by hand, since the table holds
 * plain integers that the compiler cannot compare with it.
 */
#include "engine/input/KeyCode.h"

#include <map>
#include <string>

namespace nw {

namespace {
const std::map<int, std::string>& Names() {
  static const std::map<int, std::string> names = [] {
    std::map<int, std::string> n = {
        {0, "None"}, {8, "Backspace"}, {9, "Tab"}, {13, "Return"}, {19, "Pause"}, {27, "Escape"},
        {32, "Space"}, {39, "Quote"}, {44, "Comma"}, {45, "Minus"}, {46, "Period"}, {47, "Slash"},
        {59, "Semicolon"}, {61, "Equals"}, {91, "LeftBracket"}, {92, "Backslash"},
        {93, "RightBracket"}, {96, "BackQuote"}, {127, "Delete"}, {266, "KeypadPeriod"},
        {267, "KeypadDivide"}, {268, "KeypadMultiply"}, {269, "KeypadMinus"}, {270, "KeypadPlus"},
        {271, "KeypadEnter"}, {273, "UpArrow"}, {274, "DownArrow"}, {275, "RightArrow"},
        {276, "LeftArrow"}, {277, "Insert"}, {278, "Home"}, {279, "End"}, {280, "PageUp"},
        {281, "PageDown"}, {303, "RightShift"}, {304, "LeftShift"}, {305, "RightControl"},
        {306, "LeftControl"}, {307, "RightAlt"}, {308, "LeftAlt"}};
    // Built with append, not "literal" + string: GCC 12 warns falsely (-Wrestrict) about that.
    auto numbered = [](const char* prefix, int i) { return std::string(prefix).append(std::to_string(i)); };
    for (int i = 0; i < 10; ++i) n[48 + i] = numbered("Alpha", i);
    for (int i = 0; i < 26; ++i) n[97 + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) n[256 + i] = numbered("Keypad", i);
    for (int i = 0; i < 12; ++i) n[282 + i] = numbered("F", i + 1);
    for (int i = 0; i < 7; ++i) n[323 + i] = numbered("Mouse", i);
    // Fills 330..349 and ends just before joystick 1 at 350. With more than 20 buttons it would
    // run into those codes, and the loop below would overwrite its last names.
    for (int b = 0; b < kJoystickButtons; ++b) n[330 + b] = numbered("JoystickButton", b);
    for (int j = 1; j <= kMaxJoysticks; ++j)
      for (int b = 0; b < kJoystickButtons; ++b)
        n[350 + (j - 1) * kJoystickButtons + b] = numbered("Joystick", j).append(numbered("Button", b));
    return n;
  }();
  return names;
}
}  // namespace

// Joystick 0 means any joystick. Joystick 2, button 5 gives 350 + 1 * 20 + 5 = 375; a number out
// of range gives None.
KeyCode JoystickButton(int joystick, int button) {
  if (button < 0 || button >= kJoystickButtons || joystick < 0 || joystick > kMaxJoysticks)
    return KeyCode::None;
  if (joystick == 0) return static_cast<KeyCode>(330 + button);
  return static_cast<KeyCode>(350 + (joystick - 1) * kJoystickButtons + button);
}

std::string KeyCodeName(KeyCode code) {
  auto it = Names().find(static_cast<int>(code));
  return it == Names().end() ? "" : it->second;
}

// Compares exact spelling, so "w" does not find "W".
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  for (const auto& [code, n] : Names())
    if (n == name) return static_cast<KeyCode>(code);
  return std::nullopt;
}

}  // namespace nw
