// Teaching a gamepad from the main menu: sticks in either orientation, directions as buttons,
// the prompts in order, and the mapping handed to the settings before the game starts.
#include <gtest/gtest.h>

#include <variant>

#include "engine/ui/Text.h"
#include "game/flow/Settings.h"
#include "game/ui/Gamepad.h"
#include "game/ui/MainMenu.h"
#include "tests/menus/MenuFixture.h"

namespace nw::menus {
namespace {

struct Stick { float vertical, horizontal; };  // held for a frame, then back to the middle
struct Press { int button; };                  // pad 1's button, pressed and released

// A pad to teach: the inputs given in order, the axis names and inversions the settings must end
// up with, and the prompts expected on the way.
struct Case {
  const char* name;
  std::vector<std::variant<Stick, Press>> steps;
  // Up is expected as +1 and left as -1; the opposite sign sets the inversion. With the swapped
  // pad, up comes as "Horizontal" -1 and left as "Vertical" +1, so both count as inverted.
  // Directions taught as buttons leave the axis names empty.
  const char* yAxis; bool yInv; const char* xAxis; bool xInv;
  std::vector<const char*> prompts;
};

// Each pad is taught in a fresh menu world. A stick's up and left also settle down and right, so
// those two prompts appear just for the pad whose directions are buttons.
TEST(GamepadTest, TeachesSticksAndButtonsAndHandsTheMappingToTheSettings) {
  const std::vector<Case> cases = {
      {"stick", {Stick{1, 0}, Stick{0, -1}, Press{0}, Press{1}}, "Vertical", false, "Horizontal", false,
       {"press up", "press left", "press action button", "press run button"}},
      {"upside-down stick", {Stick{-1, 0}, Stick{0, 1}, Press{0}, Press{1}}, "Vertical", true, "Horizontal", true,
       {"press up", "press left", "press action button", "press run button"}},
      // Up reads as "Horizontal" -1 and left as "Vertical" +1 on this pad.
      {"swapped axes", {Stick{0, -1}, Stick{1, 0}, Press{0}, Press{1}}, "Horizontal", true, "Vertical", true,
       {"press up", "press left", "press action button", "press run button"}},
      {"d-pad as buttons", {Press{11}, Press{13}, Press{12}, Press{14}, Press{0}, Press{1}}, "", false, "", false,
       {"press up", "press left", "press down", "press right", "press action button", "press run button"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuWorld w;
    w.Load("MainMenu");
    w.Step();
    auto* menu = w.Find("Menu")->GetComponent<MainMenu>();
    menu->VRMenu_GamepadInput();
    w.Step(2);
    auto* pad = w.Find("Menu/Canvas/VRGamepad")->GetComponent<Gamepad>();
    auto* prompt = w.Find("Menu/Canvas/VRGamepad/Description")->GetComponent<Text>();
    // Starts with the prompt already on screen, since the lambda below adds a text when it differs
    // from the last one noted and would otherwise need a special case for an empty list.
    std::vector<std::string> seen{prompt->text};
    auto note = [&] {
      if (prompt->text != seen.back() && !prompt->text.empty()) seen.push_back(prompt->text);
    };
    for (const auto& step : c.steps) {
      if (auto* s = std::get_if<Stick>(&step)) {
        w.input().state().axes["Vertical"] = s->vertical;
        w.input().state().axes["Horizontal"] = s->horizontal;
        w.Step(2);
        w.input().state().axes["Vertical"] = 0;
        w.input().state().axes["Horizontal"] = 0;
        w.Step(2);
      } else {
        const KeyCode key = JoystickButton(1, std::get<Press>(step).button);
        w.input().state().keys[static_cast<size_t>(key)] = true;
        w.Step(2);
        // Noted while the button is held and again after its release, so a prompt is recorded
        // whichever of the two brings it up.
        note();
        EXPECT_EQ(pad->actualbtn(), static_cast<int>(key));
        w.input().state().keys[static_cast<size_t>(key)] = false;
        w.Step(2);
      }
      note();
    }
    // Comparing the whole list checks the order too, and that no prompt was skipped or added.
    EXPECT_EQ(seen, std::vector<std::string>(c.prompts.begin(), c.prompts.end()));
    Settings& s = *Settings::instance();
    EXPECT_EQ(s.yAxis, c.yAxis);
    EXPECT_EQ(s.yAxisInv, c.yInv);
    EXPECT_EQ(s.xAxis, c.xAxis);
    EXPECT_EQ(s.xAxisInv, c.xInv);
    EXPECT_EQ(s.btnFire1, static_cast<int>(JoystickButton(1, 0)));
    EXPECT_EQ(s.btnFire2, static_cast<int>(JoystickButton(1, 1)));
    // Finishing the last step also picks the way to play: headset with controller, with touch and
    // keyboard off.
    EXPECT_TRUE(s.useVR && s.useController && !s.useVRTouch && !s.useKeyboard);
    EXPECT_FALSE(w.Shown("Menu/Canvas/VRGamepad"));  // the way into the game has begun
  }
}

// A button counts when it is released. Acting while it is held would let one long press run
// through several steps, since the key is down on each frame.
TEST(GamepadTest, HoldingAButtonTakesNoStepUntilItIsLetGo) {
  MenuWorld w;
  w.Load("MainMenu");
  w.Step();
  w.Find("Menu")->GetComponent<MainMenu>()->VRMenu_GamepadInput();
  w.Step(2);
  auto* pad = w.Find("Menu/Canvas/VRGamepad")->GetComponent<Gamepad>();
  const KeyCode a = JoystickButton(1, 3);
  w.input().state().keys[static_cast<size_t>(a)] = true;
  w.Step(10);
  // Ten frames with the button down must leave the first step open; the release that follows
  // stores the button as up and moves on.
  EXPECT_EQ(pad->step(), GamepadStep::Up);
  w.input().state().keys[static_cast<size_t>(a)] = false;
  w.Step(2);
  EXPECT_EQ(pad->step(), GamepadStep::Left);
  EXPECT_EQ(pad->btnUp, static_cast<int>(a));
  // The same button again does not fill the next step.
  w.input().state().keys[static_cast<size_t>(a)] = true;
  w.Step(2);
  w.input().state().keys[static_cast<size_t>(a)] = false;
  w.Step(2);
  // Still waiting for left: this button already means up, and one button cannot stand for two
  // directions.
  EXPECT_EQ(pad->step(), GamepadStep::Left);
}

}  // namespace
}  // namespace nw::menus
