// The headset's pause menu in the real level: it follows the view while shut (not when looking
// far up), pauses at a millionth of the speed with the gaze in pause mode, and shows the settings
// by their headset names.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/ui/TextMesh.h"
#include "game/flow/Settings.h"
#include "game/ui/VRPauseMenu.h"
#include "tests/menus/MenuFixture.h"

namespace nw::menus {
namespace {

class VRPauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Load("MainMenu");
    w.Step();
    Settings& s = *Settings::instance();
    s.useKeyboard = false;
    s.useVR = true;
    w.Load("Level_1");
    w.StepSeconds(7);
    menu = w.scene().FindObjectOfType<VRPauseMenu>(true);
    ASSERT_NE(menu, nullptr);
  }
  float MenuYaw() { return menu->transform().eulerAngles().y; }
  MenuWorld w;
  VRPauseMenu* menu = nullptr;
};

TEST_F(VRPauseMenuTest, EscapeOpensAndClosesItAtAMillionthOfTheSpeed) {
  EXPECT_EQ(menu->gameObject().parent(), nullptr);  // it stands in the world on its own
  w.Tap(KeyCode::Escape);
  EXPECT_TRUE(menu->isActive());
  EXPECT_DOUBLE_EQ(w.engine().timeScale(), 0.000001);
  EXPECT_TRUE(w.log().Contains("VRPauseMenu:Action"));
  EXPECT_TRUE(w.Shown("PauseMenu/VRPauseMenu/PauseMenu"));
  w.Tap(KeyCode::Escape);
  EXPECT_FALSE(menu->isActive());
  EXPECT_DOUBLE_EQ(w.engine().timeScale(), 1);
}

TEST_F(VRPauseMenuTest, FollowsTheViewWhileShutUnlessLookingFarUpOrDown) {
  Transform& cam = Camera::main(w.engine())->transform();
  struct Case { float pitch, yaw; bool follows; };
  for (Case c : {Case{0, 30, true}, Case{45, 60, true}, Case{82, 90, true}, Case{300, 140, false}, Case{85, 170, false}}) {
    const float before = MenuYaw();
    w.input().state().headRotation = math::Euler(Vec3(c.pitch, c.yaw, 0));
    cam.SetEulerAngles(Vec3(c.pitch, c.yaw, 0));
    menu->LateUpdate();
    if (c.follows)
      EXPECT_NEAR(MenuYaw(), c.yaw, 0.5f) << c.pitch;
    else
      EXPECT_NEAR(MenuYaw(), before, 0.5f) << c.pitch;
  }
}

TEST_F(VRPauseMenuTest, SettingsShowTheHeadsetNamesAndStopAtTheEnds) {
  Settings& s = *Settings::instance();
  s.graphics = GraphicsLevel::Ultra;
  s.difficulty = Difficulty::Ghost;
  menu->LoadPauseMenu();
  menu->PauseMenu_Settings();
  auto text = [&](const char* p) { return w.Find(std::string("PauseMenu/VRPauseMenu/SettingsMenu/") + p)->GetComponent<TextMesh>()->text; };
  EXPECT_EQ(text("GraphicsPanel/GraphicsText"), "ultra");
  menu->SettingsMenu_GraphicsRight();
  EXPECT_EQ(text("GraphicsPanel/GraphicsText"), "ultra");
  EXPECT_EQ(text("DifficultyPanel/DifficultyText"), "ghost");
  for (int i = 0; i < 5; ++i) menu->SettingsMenu_DifficultyRight();
  EXPECT_EQ(text("DifficultyPanel/DifficultyText"), "terror");
  menu->SettingsMenu_Back();
  EXPECT_TRUE(w.Shown("PauseMenu/VRPauseMenu/PauseMenu"));
}

// The menu is worked by looking: resting the gaze on a word presses it, also while the game stands
// at a millionth of its speed.
TEST_F(VRPauseMenuTest, TheGazeWorksItsButtons) {
  Transform& cam = Camera::main(w.engine())->transform();
  // Looks at the word until it is pressed (it hides, or `pressed` says so), at most 4 s of frames.
  auto gazeAt = [&](const std::string& path, const std::function<bool()>& pressed = {}) {
    GameObject* target = w.Find("PauseMenu/" + path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(target->activeInHierarchy()) << path;
    w.input().state().headRotation = math::LookRotation(target->transform().position() - cam.position());
    for (int i = 0; i < 240 && target->activeInHierarchy() && !(pressed && pressed()); ++i) w.Step();
  };
  Settings& s = *Settings::instance();
  s.difficulty = Difficulty::Easy;
  gazeAt("PauseButton", [&] { return menu->isActive(); });
  ASSERT_TRUE(menu->isActive());
  gazeAt("VRPauseMenu/PauseMenu/Settings");
  EXPECT_TRUE(w.Shown("PauseMenu/VRPauseMenu/SettingsMenu"));
  gazeAt("VRPauseMenu/SettingsMenu/DifficultyPanel/Right");
  EXPECT_EQ(s.difficulty, Difficulty::Medium);
  gazeAt("VRPauseMenu/SettingsMenu/Back");
  EXPECT_TRUE(w.Shown("PauseMenu/VRPauseMenu/PauseMenu"));
  gazeAt("VRPauseMenu/PauseMenu/Continue");
  EXPECT_FALSE(menu->isActive());
  EXPECT_DOUBLE_EQ(w.engine().timeScale(), 1);
}

}  // namespace
}  // namespace nw::menus
