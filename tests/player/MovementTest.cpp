// Walking: the speed table of every driver, what stops input, gaze walking over a pitch sequence,
// moving platforms.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/physics/CharacterController.h"
#include "tests/player/MovementFixture.h"

namespace nw::test {
namespace {

// Writes the key straight into the input state, where it stays down until a call with false clears
// it.
void Hold(TestWorld& w, KeyCode k, bool held = true) { w.input().state().keys[static_cast<size_t>(k)] = held; }

// Members without braces or outer commas, as driverFields wants them, so one row can append
// useAxis to them.
constexpr const char* kKeys =
    R"("btnUp": 119, "btnDown": 115, "btnLeft": 97, "btnRight": 100, "btnFire2": 304)";

TEST(Movement, SpeedTable) {
  using Setup = std::function<void(TestWorld&, Body&)>;
  const Setup none = [](TestWorld&, Body&) {};
  // The rows fit a speed of five times the input, cut to the cap: 0.2 gives 1.0 and half an axis
  // 2.5, while a full 1 would give 5 and gets 2.9. Damping comes after the cap, as backward is 2.9
  // / 3 = 0.97 and not 5 / 3 = 1.67. Diagonally each part is 2.9 / 1.414 = 2.05, so the total is
  // still 2.9.
  const float walk = 2.9f, run = 3.6f, diag = 2.9f / std::sqrt(2.0f);
  struct Case {
    const char* name;
    std::string driver, bodyFields, driverFields;
    Setup once;                 // before measuring
    Vec2 stick{0.0f};           // the joystick's value every frame (touch)
    Vec3 expected;
  } cases[] = {
      {"stick forward walks at the cap", "TouchMovement", "", "", none, {0, 1}, {0, 0, walk}},
      {"stick forward running", "TouchMovement", "", "", [](TestWorld&, Body& b) { b.touch->StartRun(); },
       {0, 1}, {0, 0, run}},
      {"run released walks again", "TouchMovement", "", "",
       [](TestWorld&, Body& b) { b.touch->StartRun(); b.touch->StopRun(); }, {0, 1}, {0, 0, walk}},
      {"a small push stays below the cap", "TouchMovement", "", "", none, {0, 0.2f}, {0, 0, 1.0f}},
      {"damped backward is a third", "TouchMovement", R"("_dampXMovement": true)", "", none, {0, -1},
       {0, 0, -walk / 3}},
      {"damped sideways is a half", "TouchMovement", R"("_dampXMovement": true)", "", none, {1, 0},
       {walk / 2, 0, 0}},
      {"the camera's yaw turns the walk", "TouchMovement", "", "",
       [](TestWorld& w, Body&) { w.Find("Player/Head")->transform().SetLocalEulerAngles({0, 90, 0}); },
       {0, 1}, {walk, 0, 0}},
      {"keys diagonal keep the direction", "ControllerMovement", "", kKeys,
       [](TestWorld& w, Body&) { Hold(w, KeyCode::W); Hold(w, KeyCode::D); }, {}, {diag, 0, diag}},
      {"opposite keys cancel", "ControllerMovement", "", kKeys,
       [](TestWorld& w, Body&) { Hold(w, KeyCode::W); Hold(w, KeyCode::S); }, {}, {0, 0, 0}},
      {"shift runs", "ControllerMovement", "", kKeys,
       [](TestWorld& w, Body&) { Hold(w, KeyCode::W); Hold(w, KeyCode::LeftShift); }, {}, {0, 0, run}},
      {"arrows walk in developer mode", "ControllerMovement", "", kKeys,
       [](TestWorld& w, Body&) { Hold(w, KeyCode::UpArrow); Hold(w, KeyCode::LeftArrow); }, {},
       {-diag, 0, diag}},
      {"inverted vertical axis", "ControllerMovement", "",
       R"("useAxis": true, "xAxis": "Horizontal", "yAxis": "Vertical", "yAxisInv": true)",
       [](TestWorld& w, Body&) { w.input().state().axes["Vertical"] = 1; }, {}, {0, 0, -walk}},
      {"inverted horizontal axis, half way", "ControllerMovement", "",
       R"("useAxis": true, "xAxis": "Horizontal", "yAxis": "Vertical", "xAxisInv": true)",
       [](TestWorld& w, Body&) { w.input().state().axes["Horizontal"] = 0.5f; }, {}, {-2.5f, 0, 0}},
      {"keys are ignored with axes", "ControllerMovement", "",
       std::string(kKeys) + R"(, "useAxis": true)", [](TestWorld& w, Body&) { Hold(w, KeyCode::W); },
       {}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    Body b = LoadBody(w, {.driver = c.driver, .bodyFields = c.bodyFields, .driverFields = c.driverFields});
    ASSERT_TRUE(b.rbcc);
    c.once(w, b);
    const Vec2 stick = c.stick;
    auto each = [&] {
      // Key and axis rows leave the stick at zero, and then the disabled touch driver is not
      // called.
      if (stick != Vec2(0.0f)) b.touch->GrabSpeed(stick);
    };
    // The result is not used: an average that included the start from rest would come out too low.
    // Both runs together cover at most 1.25 x 3.6 = 4.5 units, well short of the floor's edge at
    // 15.
    MeasureVelocity(w, b, 0.25, each);  // up to speed
    const Vec3 v = MeasureVelocity(w, b, 1.0, each);
    EXPECT_NEAR(v.x, c.expected.x, 0.05f);
    EXPECT_NEAR(v.z, c.expected.z, 0.05f);
  }
}

TEST(Movement, InputGating) {
  // Each case: the body should not walk; `falls` says whether gravity still pulls it.
  struct Case {
    const char* name;
    std::function<void(TestWorld&, Body&)> setup;
    bool falls;
  } cases[] = {
      {"inactive body controller moves by zero", [](TestWorld&, Body& b) { b.rbcc->active = false; }, false},
      {"disabled capsule moves nothing",
       [](TestWorld&, Body& b) { b.object->GetComponent<CharacterController>()->SetEnabled(false); }, false},
      {"in the air the drivers give nothing", [](TestWorld&, Body&) {}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    Body b = LoadBody(w);
    // Off the floor's edge, far from where the body was created: the ground test must look
    // under the feet, not at the spawn point.
    b.object->transform().SetPosition({100, 5, 0});
    c.setup(w, b);
    // The stick is pushed every frame, so a body that stays put was held by the case and not by a
    // lack of input.
    const Vec3 v = MeasureVelocity(w, b, 0.5, [&] { b.touch->GrabSpeed({0, 1}); });
    EXPECT_NEAR(glm::length(v), 0, 1e-4f);
    // The measured velocity has no vertical part, so falling is judged by the height alone: from 5
    // to below 0, or not at all.
    const float y = b.object->transform().position().y;
    if (c.falls) {
      EXPECT_LT(y, 0);
      EXPECT_FALSE(b.rbcc->isGrounded);
    } else {
      EXPECT_FLOAT_EQ(y, 5);
    }
  }
}

TEST(Movement, AJoystickThatStopsSendingStopsThePlayerNextFrame) {
  TestWorld w;
  Body b = LoadBody(w);
  b.touch->GrabSpeed({0.5f, 1});
  w.Step();
  EXPECT_EQ(b.rbcc->moveInput, Vec3(0.5f, 1, 0));
  w.Step();
  // Nothing was sent for this frame, so the driver wrote zero; this is why the other tests send
  // the stick before each step.
  EXPECT_EQ(b.rbcc->moveInput, Vec3(0.0f));
}

TEST(Movement, SpeedFadeStopsShortAndANewRequestEndsIt) {
  TestWorld w;
  Body b = LoadBody(w);
  b.rbcc->SetSpeed(0);
  b.rbcc->FadeToSpeed(false, 0.5f);
  // Twice the length of the fade, so it has ended; the cap rests just under the run speed of 3.6.
  w.StepSeconds(1);
  EXPECT_GT(b.rbcc->actMaxSpeed, 3.4f);
  EXPECT_LT(b.rbcc->actMaxSpeed, 3.6f);
  b.rbcc->FadeToSpeed(true, 10);
  w.Step(3);
  // The ten-second fade has barely begun here. Were it still running, the next ten frames would
  // move the cap off 2.9.
  b.rbcc->WalkSpeed();
  w.Step(10);
  EXPECT_FLOAT_EQ(b.rbcc->actMaxSpeed, 2.9f);
}

TEST(Movement, GazeWalkingOverAPitchSequence) {
  TestWorld w;
  Body b = LoadBody(w, {.driver = "VRMovement"});
  w.StartHeadset();
  struct Step {
    float pitch;
    double seconds;
    bool walking, walkMode;
    // Totals since the start, not per row: a line is logged only when the mode changes, so 1 and 1
    // stay to the end.
    int runLines, walkLines;
    // Both bounds are inclusive, so 0 and 0 demand a cap of exactly 0.
    float capMin, capMax;
    bool moves;
  } steps[] = {
      {20, 0.5, true, true, 0, 0, 0, 0, false},          // walking, but the cap is still 0
      {40, 1.0, true, false, 1, 0, 3.4f, 3.6f, true},     // faded up toward running, just short
      {20, 1.0, true, true, 1, 1, 2.9f, 3.0f, true},      // back toward walking
      {10, 0.2, false, true, 1, 1, 0, 0, false},          // too level: stop, cap 0
      {350, 0.2, false, true, 1, 1, 0, 0, false},         // looking up starts nothing
      {80, 0.2, false, true, 1, 1, 0, 0, false},          // nor looking at the feet
      {20, 0.5, true, true, 1, 1, 0, 0, false},           // walking again, yet the cap stays 0
  };
  // The rows are one continuous run, so their order matters. The cap leaves 0 only when the mode
  // changes: at 40 it fades up for running and at the second 20 toward walking. After a stop has
  // put it to 0, walkmode is still true, so the last 20 changes no mode and the cap stays where it
  // is.
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "pitch " << s.pitch);
    w.input().state().headRotation = math::Euler(s.pitch, 0, 0);
    w.Step();  // the body moved this frame on what the driver said the frame before
    const Vec3 v = MeasureVelocity(w, b, s.seconds, [] {});
    EXPECT_EQ(b.gaze->moveForward, s.walking);
    EXPECT_EQ(b.gaze->walkmode, s.walkMode);
    EXPECT_EQ(w.log().Count("RunMode"), s.runLines);
    EXPECT_EQ(w.log().Count("WalkMode"), s.walkLines);
    EXPECT_GE(b.rbcc->actMaxSpeed, s.capMin);
    EXPECT_LE(b.rbcc->actMaxSpeed, s.capMax);
    if (s.moves)
      EXPECT_GT(v.z, 1.0f);  // forward, where the camera looks
    else
      EXPECT_NEAR(glm::length(v), 0, 1e-3f);
  }
}

TEST(Movement, GazeTouchButtonAndFocusGate) {
  TestWorld w;
  Body b = LoadBody(w, {.driver = "VRMovement", .driverFields = R"("UseTouchButton": true)"});
  w.StartHeadset();
  w.input().state().headRotation = math::Euler(40, 0, 0);
  w.StepSeconds(1);
  EXPECT_FALSE(b.gaze->moveForward);  // looking down alone does not walk
  b.gaze->Action();
  w.input().state().headRotation = math::Euler(5, 0, 0);
  w.Step(5);
  EXPECT_TRUE(b.gaze->moveForward);  // nor does looking up stop it
  EXPECT_NE(b.rbcc->moveInput, Vec3(0.0f));
  b.gaze->AllowMovement(false);
  w.Step();
  EXPECT_EQ(b.rbcc->moveInput, Vec3(0.0f));
  b.gaze->AllowMovement(true);
  // Turns walking off, which shows that the blocked spell kept moveForward: had AllowMovement
  // cleared it, this call would have started the walk again.
  b.gaze->Action();
  EXPECT_FALSE(b.gaze->moveForward);
  EXPECT_FLOAT_EQ(b.rbcc->actMaxSpeed, 0);
}

TEST(Movement, HeightLock) {
  {
    SCOPED_TRACE("a level that holds the height");
    TestWorld w;
    // Starts at 2, well above the 0.9 at which the capsule would rest on the floor, so a lost lock
    // shows as a fall.
    Body b = LoadBody(w, {.bodyFields = R"("_StaticY": true)", .start = {0, 2, 0}});
    EXPECT_FLOAT_EQ(b.rbcc->gravity, 0);
    MeasureVelocity(w, b, 0.5, [&] { b.touch->GrabSpeed({0, 1}); });
    EXPECT_FLOAT_EQ(b.object->transform().position().y, 2);
    b.rbcc->staticY = false;  // crouching lets go
    b.object->transform().SetPosition({0, 3, 0});
    w.Step();
    EXPECT_FLOAT_EQ(b.object->transform().position().y, 3);
    b.rbcc->RestoreHeightLock();  // standing holds again, where the player stands now
    EXPECT_TRUE(b.rbcc->staticY);
    w.Step(5);
    EXPECT_FLOAT_EQ(b.object->transform().position().y, 3);
    b.object->transform().SetPosition({1, 1.5f, 0});  // placed elsewhere
    // Without this the lock would still hold the 3 stored above and pull the body back up.
    b.rbcc->RefreshLockedHeight();
    w.Step(5);
    EXPECT_FLOAT_EQ(b.object->transform().position().y, 1.5f);
  }
  {
    SCOPED_TRACE("a level without the lock is never pinned");
    TestWorld w;
    Body b = LoadBody(w);
    b.rbcc->RestoreHeightLock();
    EXPECT_FALSE(b.rbcc->staticY);
    b.object->transform().SetPosition({0, 2, 0});
    w.Step(10);
    EXPECT_NEAR(b.object->transform().position().y, 0.9f, 0.1f);  // fell to the floor, not to 0
  }
}

TEST(Movement, Platforms) {
  TestWorld w;
  // LiftA spans x from 8 to 12 and LiftB from 10 to 14, so 9 is in the first only, 11 in both,
  // 13.5 in the second only and 0 in neither. They are triggers, so the body still stands on the
  // floor.
  const std::string platforms = R"(
    { "name": "LiftA", "tag": "PlayerPlatform", "position": [10, 1, 0],
      "components": [ { "component": "BoxCollider", "size": [4, 3, 4], "isTrigger": true } ] },
    { "name": "LiftB", "tag": "PlayerPlatform", "position": [12, 1, 0],
      "components": [ { "component": "BoxCollider", "size": [4, 3, 4], "isTrigger": true } ] },)";
  Body b = LoadBody(w, {.extraObjects = platforms});
  GameObject* a = w.Find("LiftA");
  // Sets the world position, even while parented, and gives the triggers three frames to report
  // entering and leaving.
  auto place = [&](float x) {
    b.object->transform().SetPosition({x, 0.95f, 0});
    w.Step(3);
  };
  place(9);
  EXPECT_TRUE(b.rbcc->onPlatform);
  EXPECT_EQ(b.object->parent(), a);
  EXPECT_EQ(w.log().Count("OnPlatform"), 1);
  // Carried along, once: not by the parent and the capsule's own ride both.
  const float x = b.object->transform().position().x;
  a->transform().SetPosition(a->transform().position() + Vec3(0.5f, 0, 0));
  w.Step(2);
  // Carried twice it would have gone a full unit.
  EXPECT_NEAR(b.object->transform().position().x, x + 0.5f, 1e-3f);
  // Put back, so that the spans in x hold again for the places below.
  a->transform().SetPosition({10, 1, 0});
  place(11);  // inside both: the second volume changes nothing
  EXPECT_EQ(b.object->parent(), a);
  EXPECT_EQ(w.log().Count("OnPlatform"), 1);
  place(13.5f);  // out of the first: off the platform, though still inside the second
  EXPECT_FALSE(b.rbcc->onPlatform);
  EXPECT_EQ(b.object->parent(), nullptr);
  EXPECT_EQ(w.log().Count("LeavePlatform"), 1);
  place(0);  // leaving the second while on none says nothing
  EXPECT_EQ(w.log().Count("LeavePlatform"), 1);
}

}  // namespace
}  // namespace nw::test
