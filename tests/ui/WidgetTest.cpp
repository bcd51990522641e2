// Canvas widgets: layout on the canvas, buttons reached by the pointer (topmost first), call
// lists, canvas groups, activation, sliders.
#include <gtest/gtest.h>

#include "engine/render/RenderAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

namespace nw::uitest {
namespace {

using Calls = std::vector<std::string>;

// The screen is 1000 by 500. Play is centred and covers x 400 to 600 and y 200 to 300, while Quit
// and Inner sit in opposite corners. Cover and Popup start inactive so that a test can switch them
// on over Play.
class Widgets : public testing::Test, public UiWorld {
 protected:
  void SetUp() override {
    auto* assets = RenderAssets::Of(world.engine());
    auto tex = std::make_shared<Texture>("Buttons", 8, 8);
    // The scene names both sprites, so they are registered before it loads.
    assets->AddSprite(MakeSprite(tex, "BtnUp"));
    assets->AddSprite(MakeSprite(tex, "BtnDown"));
    std::string error;
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [
      { "name": "Log", "components": [ { "component": "UiRecorder" } ] },
      { "name": "Menu", "components": [ { "component": "Canvas" } ], "children": [
        { "name": "Play", "components": [
            { "component": "RectTransform", "sizeDelta": [200, 100] },
            { "component": "Image", "sprite": "BtnUp" },
            { "component": "Button", "normalSprite": "BtnUp", "pressedSprite": "BtnDown",
              "onClick": [ { "target": "Log", "component": "UiRecorder", "op": "Ping" },
                           { "target": "Log", "component": "UiRecorder", "op": "ShowDescription", "arg": 2 } ] } ] },
        { "name": "Damage", "components": [ { "component": "Image", "color": [1, 0, 0, 1] } ] },
        { "name": "Cover", "active": false, "components": [
            { "component": "RectTransform", "sizeDelta": [50, 50] },
            { "component": "Button", "onClick": [ { "target": "Log", "component": "GameObject", "op": "SetActive", "arg": false } ] } ] },
        { "name": "Quit", "components": [
            { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [10, 10], "sizeDelta": [100, 50] },
            { "component": "Button", "interactable": false,
              "onClick": [ { "target": "Log", "component": "UiRecorder", "op": "Ping" } ] } ] },
        { "name": "Locked", "components": [ { "component": "CanvasGroup", "interactable": false, "alpha": 0.5 } ],
          "children": [ { "name": "Inner", "components": [
            { "component": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "anchoredPosition": [-10, -10], "sizeDelta": [100, 50] },
            { "component": "Text", "text": "Locked", "color": [1, 1, 1, 0.5], "alignment": "MiddleCenter" },
            { "component": "Button", "onClick": [ { "target": "Log", "component": "UiRecorder", "op": "Ping" } ] } ] } ] }
      ] },
      { "name": "Popup", "active": false, "components": [ { "component": "Canvas", "sortingOrder": 5 } ],
        "children": [ { "name": "Ok", "components": [
          { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "component": "Button" } ] } ] }
    ] })", &error)) << error;
    world.Step();
    log = world.Find("Log")->GetComponent<UiRecorder>();
    ui = UiSystem::Of(world.engine());
    ASSERT_NE(ui, nullptr);
  }
  // Presses at one point, moves there with the button held and releases at the other, a frame for
  // each. The separate move lets the release happen where the pointer already is.
  void ClickMouse(Vec2 down, Vec2 up) {
    Mouse(down, true);
    world.Step();
    Mouse(up, true);
    world.Step();
    Mouse(up, false);
    world.Step();
  }
  UiRecorder* log = nullptr;
  UiSystem* ui = nullptr;
};

TEST_F(Widgets, RectanglesFollowAnchorsPivotAndSize) {
  struct Case {
    const char* path;
    Vec2 min, size;
  };
  // Play is 200 by 100 about the middle (500, 250), hence the corner (400, 200). Inner hangs from
  // the far corner: 1000 - 10 - 100 = 890 and 500 - 10 - 50 = 440. Damage has no RectTransform and
  // still fills the canvas, and Popup/Ok gets a rectangle although Popup is inactive.
  for (const Case& c : {Case{"Menu/Play", {400, 200}, {200, 100}}, Case{"Menu/Quit", {10, 10}, {100, 50}},
                        Case{"Menu/Locked/Inner", {890, 440}, {100, 50}}, Case{"Popup/Ok", {0, 0}, {1000, 500}},
                        Case{"Menu/Damage", {0, 0}, {1000, 500}}}) {
    const UiRect r = RectOf(*world.Find(c.path));
    EXPECT_EQ(r.min, c.min) << c.path;
    EXPECT_EQ(r.size, c.size) << c.path;
  }
  // The text's own alpha of 0.5 is multiplied by the 0.5 of the canvas group above it.
  EXPECT_FLOAT_EQ(world.Find("Menu/Locked/Inner")->GetComponent<Text>()->drawnAlpha(), 0.25f);
}

// The release point differs from the press point but is still inside Play, which is enough for a
// click. The calls run in list order, with the scene's fixed argument 2 for the second.
TEST_F(Widgets, MouseClickRunsTheCallListAndShowsThePressedPicture) {
  auto* image = world.Find("Menu/Play")->GetComponent<Image>();
  Mouse({500, 250}, true);
  world.Step();
  EXPECT_EQ(image->sprite->name, "BtnDown");
  EXPECT_TRUE(log->calls.empty()) << "a click happens on release";
  Mouse({520, 260}, false);
  world.Step();
  EXPECT_EQ(image->sprite->name, "BtnUp");
  EXPECT_EQ(log->calls, (Calls{"Ping", "ShowDescription 2"}));
}

// The point (50, 450) is outside Play, so letting go there must drop the click and still bring
// back the normal sprite.
TEST_F(Widgets, ReleasingOffTheButtonDoesNotClick) {
  ClickMouse({500, 250}, {50, 450});
  EXPECT_TRUE(log->calls.empty());
  EXPECT_EQ(world.Find("Menu/Play")->GetComponent<Image>()->sprite->name, "BtnUp");
}

// Erasing the finger is the release: the click comes on the first frame without it.
TEST_F(Widgets, TouchesClickToo) {
  Finger(3, {450, 220});
  world.Step();
  Lift(3);
  world.Step();
  EXPECT_EQ(log->calls, (Calls{"Ping", "ShowDescription 2"}));
}

// Raycast sees each SetActive at once, with no frame run in between. Cover spans 475 to 525 by 225
// to 275, so (500, 250) hits it while (420, 210) still reaches Play. Popup lies above both through
// its sortingOrder of 5.
TEST_F(Widgets, TheTopmostShownWidgetTakesThePointer) {
  EXPECT_EQ(ui->Raycast({500, 250}), world.Find("Menu/Play")->GetComponent<Button>())
      << "a plain picture over the button does not swallow it";
  world.Find("Menu/Cover")->SetActive(true);
  EXPECT_EQ(ui->Raycast({500, 250}), world.Find("Menu/Cover")->GetComponent<Button>());
  EXPECT_EQ(ui->Raycast({420, 210}), world.Find("Menu/Play")->GetComponent<Button>());
  world.Find("Popup")->SetActive(true);
  EXPECT_EQ(ui->Raycast({500, 250}), world.Find("Popup/Ok")->GetComponent<Button>());
  // Ok has no call list, so the empty log shows that the click stopped there and did not fall
  // through to Play.
  ClickMouse({500, 250}, {500, 250});
  EXPECT_TRUE(log->calls.empty());
  world.Find("Popup")->SetActive(false);
  world.Find("Menu/Cover")->SetActive(false);
  ClickMouse({500, 250}, {500, 250});
  EXPECT_EQ(log->calls.size(), 2u);
  // Quit begins at (10, 10), so only the Damage picture lies here, and a picture is not a hit.
  EXPECT_EQ(ui->Raycast({5, 5}), nullptr);
}

TEST_F(Widgets, ButtonsThatAreNotInteractableIgnoreClicks) {
  ClickMouse({50, 30}, {50, 30});          // Quit: interactable off
  ClickMouse({950, 460}, {950, 460});      // Inner: its canvas group is locked
  EXPECT_TRUE(log->calls.empty());
  // Inner's own button was interactable all along; the group's flag alone held it back.
  world.Find("Menu/Locked")->GetComponent<CanvasGroup>()->interactable = true;
  ClickMouse({950, 460}, {950, 460});
  EXPECT_EQ(log->calls, Calls{"Ping"});
}

// The call list names GameObject as the component, so the operation acts on the Log object itself
// and switches it off.
TEST_F(Widgets, AClickCanHideItsOwnTarget) {
  world.Find("Menu/Cover")->SetActive(true);
  ClickMouse({500, 250}, {500, 250});
  EXPECT_FALSE(world.Find("Log")->activeSelf());
}

TEST(Sliders, ClampRoundAndReportOnlyRealChanges) {
  UiWorld w;
  std::string error;
  ASSERT_TRUE(w.world.LoadScene(R"({ "objects": [
    { "name": "Log", "components": [ { "component": "UiRecorder" } ] },
    { "name": "Menu", "components": [ { "component": "Canvas" } ], "children": [
      { "name": "Sensitivity", "components": [
        { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0], "sizeDelta": [0, 40] },
        { "component": "Slider", "minValue": 0.5, "maxValue": 2.5, "value": 9,
          "onValueChanged": [ { "target": "Log", "component": "UiRecorder", "op": "Sensitivity" },
                              { "target": "Log", "component": "UiRecorder", "op": "Ping" } ] } ] } ] }
  ] })", &error)) << error;
  auto* slider = w.world.Find("Menu/Sensitivity")->GetComponent<Slider>();
  auto* log = w.world.Find("Log")->GetComponent<UiRecorder>();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f) << "a scene value outside the range is clamped";
  // Clamping 9 to 2.5 during loading is not reported.
  EXPECT_TRUE(log->calls.empty());

  std::vector<float> heard;
  slider->AddValueListener([&](float v) { heard.push_back(v); });
  // The -4 becomes 0.5 and is reported, the second 0.5 changes nothing and stays silent, and 1.25
  // is reported. Ping takes no argument and is called all the same.
  slider->SetValue(-4);
  slider->SetValue(0.5f);
  slider->SetValue(1.25f);
  EXPECT_EQ(log->calls, (Calls{"Sensitivity 0.500000", "Ping", "Sensitivity 1.250000", "Ping"}));
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.25f}));
  // (1.25 - 0.5) / (2.5 - 0.5) = 0.375.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.375f);

  // Dragging along the slider sets the value under the finger, clamped at the ends.
  w.Finger(0, {750, 20});
  // The slider is 1000 wide, so x = 750 gives 0.5 + 0.75 * 2 = 2.
  w.world.Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  // The drag keeps hold of the finger after it has left the slider.
  w.Finger(0, {-300, 20});
  w.world.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  w.Lift(0);
  w.world.Step();

  slider->wholeNumbers = true;
  slider->SetValue(1.6f);
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  // The listener's last value stays the 2 that came from rounding 1.6, since this call tells
  // nobody.
  slider->SetValueWithoutNotify(1.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(heard.back(), 2.0f);
}

}  // namespace
}  // namespace nw::uitest
