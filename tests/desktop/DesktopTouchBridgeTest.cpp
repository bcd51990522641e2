// Touch play on a desktop: the keyboard and mouse reach the on-screen controls as fingers would.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"
#include "game/flow/Settings.h"
#include "game/player/ControllerMovement.h"
#include "game/player/DesktopTouchBridge.h"
#include "game/player/TouchMovement.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// The touch controls as the player prefab lays them out (joystick child 0, action button child 2,
// run button child 3, the look pad by name) under a head > eyes > camera chain that they turn.
std::string ControlsScene(const std::string& extraRoots = "") {
  return R"({ "objects": [ )" + extraRoots + R"(
    { "name": "Player", "components": [ { "component": "Player" }, { "component": "TouchMovement" },
        { "component": "ControllerMovement", "enabled": false } ], "children": [
      { "name": "Head", "children": [ { "name": "Eyes", "children": [
          { "name": "Main Camera", "tag": "MainCamera", "components": [ { "component": "Camera" } ] } ] } ] },
      { "name": "Interface", "components": [ { "component": "Canvas" } ], "children": [
        { "name": "TouchControls", "components": [
            { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "component": "TouchControls" }, { "component": "DesktopTouchBridge" } ],
          "children": [
            { "name": "Joystick", "components": [
                { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                  "anchoredPosition": [160, 160], "sizeDelta": [200, 200] },
                { "component": "TouchJoystick", "range": 100 } ] },
            { "name": "LookTouchPad", "components": [
                { "component": "RectTransform", "anchorMin": [0.35, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "component": "TouchLookPad", "xSpeed": 0.2, "ySpeed": 0.3 } ] },
            { "name": "ActionButton", "components": [
                { "component": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                  "anchoredPosition": [-130, 150], "sizeDelta": [140, 140] },
                { "component": "TouchButton" } ] },
            { "name": "RunButton", "components": [
                { "component": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                  "anchoredPosition": [-300, 110], "sizeDelta": [110, 110] },
                { "component": "TouchButton" } ] } ] } ] } ] } ] })";
}

// Mouse motion comes from the backend at the start of a frame, as the window's would.
struct MouseMotion : InputBackend {
  Vec2 pending{0.0f};
  void Poll(DeviceState& state, double) override {
    state.mouseDelta = pending;
    pending = Vec2(0.0f);
  }
};

struct Controls {
  TouchJoystick* stick = nullptr;
  TouchLookPad* pad = nullptr;
  TouchButton* action = nullptr;
  TouchButton* run = nullptr;
  GameObject* root = nullptr;
  std::vector<Vec2> stickValues;  // what the joystick sent its listeners, a value a frame
  int actionPresses = 0;
};

class DesktopTouchBridgeTest : public ::testing::Test {
 protected:
  void Load(const std::string& extraRoots = "") {
    auto backend = std::make_unique<MouseMotion>();
    mouse = backend.get();
    world.input().SetBackend(std::move(backend));
    std::string error;
    ASSERT_TRUE(world.LoadScene(ControlsScene(extraRoots), &error)) << error;
    c.root = world.Find("Player/Interface/TouchControls");
    c.stick = world.Find("Player/Interface/TouchControls/Joystick")->GetComponent<TouchJoystick>();
    c.pad = world.Find("Player/Interface/TouchControls/LookTouchPad")->GetComponent<TouchLookPad>();
    c.action = world.Find("Player/Interface/TouchControls/ActionButton")->GetComponent<TouchButton>();
    c.run = world.Find("Player/Interface/TouchControls/RunButton")->GetComponent<TouchButton>();
    c.stick->AddMoveListener([this](Vec2 v) { c.stickValues.push_back(v); });
    c.action->AddPressListener([this] { ++c.actionPresses; });
    world.Step();
    // The player keeps its interface hidden until it wakes up; here it is awake at once.
    world.Find("Player/Interface")->SetActive(true);
    world.Step();
  }
  // Holds W in touch play, leaves touch play, then tries every key and the mouse.
  void ExpectNothingReachesAfter(const std::function<void()>& leaveTouchPlay) {
    Load();
    Key(KeyCode::W, true);
    world.Step();
    ASSERT_TRUE(c.stick->held());
    leaveTouchPlay();
    world.Step();
    EXPECT_FALSE(c.stick->held());  // the stand-in finger lifts
    c.stickValues.clear();
    Key(KeyCode::E, true);
    Key(KeyCode::LeftShift, true);
    mouse->pending = Vec2(30, 0);
    const float yaw0 = HeadYaw();
    world.Step(2);
    EXPECT_TRUE(c.stickValues.empty());
    EXPECT_EQ(c.actionPresses, 0);
    EXPECT_FALSE(c.run->pressed());
    EXPECT_FLOAT_EQ(HeadYaw(), yaw0);
  }
  DeviceState& devices() { return world.input().state(); }
  // A finger taps the screen beside every widget: the desktop has a touch screen.
  void TouchTheScreen() {
    devices().fingers[1] = Vec2(400, 600);
    world.Step();
    devices().fingers.erase(1);
    world.Step();
  }
  float Alpha() { return GroupAlphaOf(c.stick->gameObject()); }
  void Key(KeyCode k, bool down) { devices().keys[static_cast<size_t>(k)] = down; }
  float HeadYaw() { return world.Find("Player/Head")->transform().localEulerAngles().y; }
  float CameraPitch() {
    return math::DeltaAngle(0, world.Find("Player/Head/Eyes/Main Camera")->transform().localEulerAngles().x);
  }

  TestWorld world;
  Controls c;
  MouseMotion* mouse = nullptr;
};

TEST_F(DesktopTouchBridgeTest, KeysHoldTheJoystickWhereAFingerAtItsRimWould) {
  Load();
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<KeyCode> keys;
    Vec2 value;
  } cases[] = {
      {{KeyCode::W}, {0, 1}},          {{KeyCode::UpArrow}, {0, 1}},
      {{KeyCode::S}, {0, -1}},         {{KeyCode::DownArrow}, {0, -1}},
      {{KeyCode::A}, {-1, 0}},         {{KeyCode::LeftArrow}, {-1, 0}},
      {{KeyCode::D}, {1, 0}},          {{KeyCode::RightArrow}, {1, 0}},
      {{KeyCode::W, KeyCode::D}, {d, d}}, {{KeyCode::S, KeyCode::A}, {-d, -d}},
  };
  for (const Case& k : cases) {
    for (KeyCode key : k.keys) Key(key, true);
    c.stickValues.clear();
    world.Step(3);
    SCOPED_TRACE(KeyCodeName(k.keys[0]));
    EXPECT_TRUE(c.stick->held());
    ASSERT_EQ(c.stickValues.size(), 3u);  // every frame, as a held finger sends it
    EXPECT_NEAR(c.stickValues.back().x, k.value.x, 1e-4f);
    EXPECT_NEAR(c.stickValues.back().y, k.value.y, 1e-4f);
    for (KeyCode key : k.keys) Key(key, false);
    world.Step();
    EXPECT_FALSE(c.stick->held());
    EXPECT_EQ(c.stick->value(), Vec2(0.0f));
  }
  // Opposite keys cancel: the finger lifts.
  Key(KeyCode::W, true);
  Key(KeyCode::S, true);
  world.Step();
  EXPECT_FALSE(c.stick->held());
}

TEST_F(DesktopTouchBridgeTest, ShiftHoldsTheRunButtonAndEOrAClickBesideTheWidgetsPressesTheAction) {
  Load();
  Key(KeyCode::LeftShift, true);
  world.Step();
  EXPECT_TRUE(c.run->pressed());
  Key(KeyCode::LeftShift, false);
  world.Step();
  EXPECT_FALSE(c.run->pressed());

  Key(KeyCode::E, true);
  world.Step(3);
  EXPECT_EQ(c.actionPresses, 1);  // held, not repeated
  EXPECT_TRUE(c.action->pressed());
  Key(KeyCode::E, false);
  world.Step();
  EXPECT_FALSE(c.action->pressed());

  // Clicks: beside every widget, and on the look pad, act; on the run button (shown once the
  // screen was touched) it is a finger there.
  TouchTheScreen();
  struct Click {
    Vec2 at;
    int presses;
    bool runPressed;
  } clicks[] = {{{400, 600}, 1, false}, {{900, 500}, 1, false}, {RectOf(c.run->gameObject()).center(), 0, true}};
  for (const Click& k : clicks) {
    c.actionPresses = 0;
    devices().mousePosition = k.at;
    Key(KeyCode::Mouse0, true);
    world.Step(2);
    EXPECT_EQ(c.actionPresses, k.presses) << k.at.x;
    EXPECT_EQ(c.run->pressed(), k.runPressed) << k.at.x;
    Key(KeyCode::Mouse0, false);
    world.Step();
    EXPECT_FALSE(c.action->pressed());
    EXPECT_FALSE(c.run->pressed());
  }

  // A hidden action button (nothing to act on) is not pressed by the key.
  c.action->gameObject().SetActive(false);
  c.actionPresses = 0;
  Key(KeyCode::E, true);
  world.Step();
  EXPECT_EQ(c.actionPresses, 0);
}

TEST_F(DesktopTouchBridgeTest, MouseMotionTurnsTheViewThroughTheLookPadsSpeeds) {
  Load();
  const float yaw0 = HeadYaw();
  mouse->pending = Vec2(10, 5);
  world.Step();
  // 10 px * 0.2 and 5 px * 0.3 degrees: right turns right, up looks up.
  EXPECT_NEAR(c.pad->value().x, 2.0f, 1e-4f);
  EXPECT_NEAR(c.pad->value().y, 1.5f, 1e-4f);
  EXPECT_NEAR(math::DeltaAngle(yaw0, HeadYaw()), 2.0f, 1e-3f);
  EXPECT_NEAR(CameraPitch(), -1.5f, 1e-3f);
  world.Step();  // no motion: no turn
  EXPECT_EQ(c.pad->value(), Vec2(0.0f));
}

// Unseen on a desktop until a touch screen is touched, or always with the setting; unseen, they
// let a click through (it acts) and the keys still drive them.
TEST_F(DesktopTouchBridgeTest, TheWidgetsShowOnlyOnceTheScreenIsTouched) {
  Load();
  EXPECT_EQ(Alpha(), 0.0f);
  Key(KeyCode::W, true);
  world.Step();
  EXPECT_TRUE(c.stick->held());
  Key(KeyCode::W, false);
  devices().mousePosition = RectOf(c.run->gameObject()).center();
  Key(KeyCode::Mouse0, true);
  world.Step(2);
  EXPECT_FALSE(c.run->pressed());
  EXPECT_EQ(c.actionPresses, 1);
  Key(KeyCode::Mouse0, false);
  world.Step();
  TouchTheScreen();
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(DesktopTouchBridgeTest, TheSettingShowsTheWidgetsWithoutATouch) {
  Load(R"({ "name": "Settings", "tag": "Settings", "components": [
             { "component": "Settings", "showTouchControls": true } ] },)");
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(DesktopTouchBridgeTest, ThePlayersSensitivityAndInvertYScaleTheMouse) {
  Load(R"({ "name": "Settings", "tag": "Settings", "components": [
             { "component": "Settings", "mouseSensitivity": 2, "invertMouseY": true } ] },)");
  mouse->pending = Vec2(10, 5);
  world.Step();
  EXPECT_NEAR(c.pad->value().x, 4.0f, 1e-4f);
  EXPECT_NEAR(c.pad->value().y, -3.0f, 1e-4f);
  EXPECT_NEAR(CameraPitch(), 3.0f, 1e-3f);  // mouse up looks down
}

// Developer play shows the touch controls too but walks by its own driver; headset play hides
// them. Either way the keys and the mouse must not reach them (E would act twice).
TEST_F(DesktopTouchBridgeTest, InDeveloperPlayTheControlsTakeNothingFromTheKeysOrTheMouse) {
  ExpectNothingReachesAfter([this] {
    GameObject* player = world.Find("Player");
    player->GetComponent<TouchMovement>()->SetEnabled(false);
    player->GetComponent<ControllerMovement>()->SetEnabled(true);
  });
}

TEST_F(DesktopTouchBridgeTest, HiddenControlsTakeNothingFromTheKeysOrTheMouse) {
  ExpectNothingReachesAfter([this] { c.root->SetActive(false); });
}

TEST_F(DesktopTouchBridgeTest, AMouseDraggingTheStickKeepsItFromTheKeys) {
  Load();
  TouchTheScreen();
  devices().mousePosition = Vec2(160, 160);
  Key(KeyCode::Mouse0, true);
  world.Step();
  devices().mousePosition = Vec2(210, 160);
  Key(KeyCode::W, true);
  world.Step(2);
  EXPECT_NEAR(c.stick->value().x, 0.5f, 1e-4f);
  EXPECT_NEAR(c.stick->value().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace nw::test
