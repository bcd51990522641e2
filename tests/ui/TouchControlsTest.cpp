// The on-screen controls of touch play: the stick sending every frame while held, the buttons'
// press and release with their pictures, and the look pad, with two fingers at once.
#include <gtest/gtest.h>

#include "engine/render/RenderAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"
#include "tests/ui/UiFixture.h"

namespace nw::uitest {
namespace {

// Every test gets a fresh scene with a stick at the lower left, a look pad over the right half and
// one button within the pad's area. Positions are pixels with y growing upwards. The stick is
// centred at (150, 150) and the button at (900, 100).
class TouchControls : public testing::Test, public UiWorld {
 protected:
  void SetUp() override {
    auto* assets = RenderAssets::Of(world.engine());
    auto tex = std::make_shared<Texture>("Icons", 8, 8);
    // The sprites have to be registered before the scene loads, since its JSON refers to "Hand"
    // and "HandDown" by name. The Grab pair is only used by the test that changes pictures.
    for (const char* n : {"Hand", "HandDown", "Grab", "GrabDown"}) assets->AddSprite(MakeSprite(tex, n));
    std::string error;
    // A refused scene ends the setup here, and the test body is then not run, so the pointers
    // below are not used while null.
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [
      { "name": "Log", "components": [ { "component": "UiRecorder" } ] },
      { "name": "TouchControls", "components": [ { "component": "Canvas" } ], "children": [
        { "name": "LookTouchPad", "components": [
            { "component": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "component": "TouchLookPad", "xSpeed": 0.5, "ySpeed": 0.25 } ] },
        { "name": "Stick", "components": [
            { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [150, 150],
              "sizeDelta": [200, 200] },
            { "component": "TouchJoystick", "range": 100 } ] },
        { "name": "Fire1", "components": [
            { "component": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-100, 100],
              "sizeDelta": [100, 100] },
            { "component": "Image", "sprite": "Hand" },
            { "component": "TouchButton", "normalSprite": "Hand", "pressedSprite": "HandDown",
              "onPress": [ { "target": "Log", "component": "UiRecorder", "op": "Ping" } ],
              "onRelease": [ { "target": "Log", "component": "UiRecorder", "op": "ShowDescription", "arg": 0 } ] } ] }
      ] }
    ] })", &error)) << error;
    world.Step();
    stick = world.Find("TouchControls/Stick")->GetComponent<TouchJoystick>();
    pad = world.Find("TouchControls/LookTouchPad")->GetComponent<TouchLookPad>();
    fire = world.Find("TouchControls/Fire1")->GetComponent<TouchButton>();
    log = world.Find("Log")->GetComponent<UiRecorder>();
    // Stores the frame number with each value, so a test can tell a value sent once a frame from
    // one sent twice or skipped.
    stick->AddMoveListener([this](Vec2 v) { sent.emplace_back(world.engine().time().frameCount, v); });
  }
  TouchJoystick* stick = nullptr;
  TouchLookPad* pad = nullptr;
  TouchButton* fire = nullptr;
  UiRecorder* log = nullptr;
  std::vector<std::pair<int64_t, Vec2>> sent;
};

TEST_F(TouchControls, StickSendsItsValueEveryFrameWhileHeldAndStopsOnRelease) {
  Finger(0, {150, 150});
  world.Step();
  Finger(0, {200, 150});
  world.Step();
  world.Step(3);  // held still: still sent, same value
  // The finger is 250 px above the centre and the range is 100, so the value is cut to length 1
  // instead of becoming 2.5.
  Finger(0, {150, 400});  // beyond the range, and off the stick: it keeps the finger
  world.Step();
  Lift(0);
  world.Step(3);
  // One send for the touch, one for the move, three for the frames held still and one for the long
  // pull. The three frames after the lift add none.
  ASSERT_EQ(sent.size(), 6u);
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].first, sent[i - 1].first + 1) << "one a frame";
  EXPECT_EQ(sent[0].second, Vec2(0, 0));
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(sent[i].second, Vec2(0.5f, 0)) << i;
  EXPECT_EQ(sent[5].second, Vec2(0, 1)) << "full deflection is length 1";
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->value(), Vec2(0, 0));
}

TEST_F(TouchControls, StickAndLookPadTakeOneFingerEach) {
  Finger(0, {150, 150});
  Finger(1, {800, 300});
  world.Step();
  Finger(0, {150, 100});
  Finger(1, {820, 290});
  world.Step();
  // 50 px below the centre, divided by the range of 100, gives -0.5. The second finger's motion
  // must not show up here.
  EXPECT_EQ(sent.back().second, Vec2(0, -0.5f));
  EXPECT_EQ(pad->value(), Vec2(10, -2.5f)) << "20 px x 0.5, -10 px x 0.25";
  world.Step();
  // The pad reports motion since the last frame, not distance from where the finger landed. A
  // resting finger therefore gives zero although the pad is still held.
  EXPECT_EQ(pad->value(), Vec2(0, 0)) << "no motion this frame, no turn";
  EXPECT_TRUE(pad->held());
  // A changed speed counts from the next motion, even in the middle of a touch: 10 px times 1 is
  // 10.
  pad->xSpeed = 1;
  Finger(1, {830, 290});
  world.Step();
  EXPECT_EQ(pad->value(), Vec2(10, 0));
  Lift(1);
  world.Step();
  EXPECT_FALSE(pad->held());
  // Lifting one finger must end only the control that finger was holding.
  EXPECT_TRUE(stick->held());
}

TEST_F(TouchControls, ButtonReportsPressAndReleaseWithItsPictures) {
  auto* image = world.Find("TouchControls/Fire1")->GetComponent<Image>();
  int presses = 0, releases = 0;
  fire->AddPressListener([&] { ++presses; });
  fire->AddReleaseListener([&] { ++releases; });
  Mouse({900, 100}, true);
  // The second frame is there to show that a button held down does not report another press.
  world.Step(2);
  EXPECT_TRUE(fire->pressed());
  EXPECT_EQ(image->sprite->name, "HandDown");
  EXPECT_EQ(presses, 1) << "held is not pressed again";
  Mouse({100, 450}, false);  // released away from the button: still a release
  world.Step();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(image->sprite->name, "Hand");
  // The actions written in the scene's JSON run alongside the listeners added in code, once each
  // and in order: onPress calls Ping, onRelease calls ShowDescription with its argument 0.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Ping", "ShowDescription 0"}));
}

TEST_F(TouchControls, PicturesCanBeChangedAtRunTime) {
  auto* assets = RenderAssets::Of(world.engine());
  auto* image = world.Find("TouchControls/Fire1")->GetComponent<Image>();
  // With the button at rest the new picture shows at once, without a frame in between.
  fire->SetNormalSprite(assets->FindSprite("Grab"));
  EXPECT_EQ(image->sprite->name, "Grab");
  Finger(2, {900, 100});
  world.Step();
  // Changing the normal picture has left the pressed one as the scene set it.
  EXPECT_EQ(image->sprite->name, "HandDown");
  // The same holds while the button is down: the pressed picture is swapped immediately under the
  // finger.
  fire->SetPressedSprite(assets->FindSprite("GrabDown"));
  EXPECT_EQ(image->sprite->name, "GrabDown");
  Lift(2);
  world.Step();
  // The release goes back to the picture set at run time, not to the "Hand" of the scene.
  EXPECT_EQ(image->sprite->name, "Grab");
}

TEST_F(TouchControls, HidingAHeldButtonReleasesIt) {
  int releases = 0;
  fire->AddReleaseListener([&] { ++releases; });
  Finger(0, {900, 100});
  world.Step();
  // The release has to arrive within this call, since no frame is stepped before it is checked.
  // Otherwise whatever the button controls would stay on after it is hidden.
  world.Find("TouchControls/Fire1")->SetActive(false);  // the layout changed under the finger
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(fire->pressed());
  Lift(0);
  world.Step();
  // The real lift comes after the button has already let go, so it must not count as a second
  // release.
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace nw::uitest
