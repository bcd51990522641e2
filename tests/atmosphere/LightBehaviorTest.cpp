// The lamps that animate themselves: their curves by game time, their random stutters by seed,
// and the fades and glides between two states.
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/atmosphere/BlinkBehavior.h"
#include "game/atmosphere/Candle.h"
#include "game/atmosphere/DualColor.h"
#include "game/atmosphere/Fire.h"
#include "game/atmosphere/FireBehavior.h"
#include "game/atmosphere/FlickerBehavior.h"
#include "game/atmosphere/GhostDimmer.h"
#include "game/atmosphere/MoveBetween.h"
#include "game/atmosphere/PoliceBehavior.h"
#include "game/atmosphere/Thunder.h"
#include "game/atmosphere/ThunderWindow.h"
#include "game/atmosphere/Torch.h"
#include "tests/atmosphere/AtmosphereWorld.h"

namespace nw {
namespace {

// Runs lamps with one behaviour each through a known stretch of game time and compares the colour,
// intensity or place they end up with. A LampWorld builds the scene from the behaviour's JSON and
// a random seed, StepTo moves its clock to a given time, and factor() gives the brightness
// relative to the lamp's own colour. Behaviours with a fixed curve or timetable are sampled at
// chosen times. Random ones are checked by bounds, by shares over many frames, or by two worlds
// with the same seed that must agree.
struct CurveCase {
  const char* behaviour;
  double t;
  float factor;
};

// Swings between 1 - 2 * swing and 1 four times a second: a swing of 0.07 gives 0.86 to 1. The
// offset of 1.5 puts the curve close to full at t = 0.
float FireCurve(double t, float swing) {
  return static_cast<float>(1 - swing - swing * std::sin(8 * std::numbers::pi * t - 1.5));
}

TEST(LightCurves, FollowGameTimeOnAllFourChannels) {
  const CurveCase cases[] = {
      {R"({ "component": "Candle" })", 0.5, 0.92f},
      {R"({ "component": "Candle" })", 1.5, 1.0f},
      {R"({ "component": "Candle" })", 3.0, 0.96f},
      {R"({ "component": "Torch" })", 1.0 / 16, 0.9f},
      {R"({ "component": "Torch" })", 3.0 / 16, 1.0f},
      {R"({ "component": "CalmEmergency" })", 2.5, 0.4f},
      {R"({ "component": "CalmEmergency" })", 3.0, 0.7f},
      {R"({ "component": "IntenseEmergency" })", 4.5, 0.0f},
      {R"({ "component": "IntenseEmergency" })", 4.0, 1.0f},
      // Calm for 5 s from the start (the first frame), then 3 s intense, then calm again.
      {R"({ "component": "Fire" })", 3.0, FireCurve(3.0, 0.03f)},
      {R"({ "component": "Fire" })", 6.0, FireCurve(6.0, 0.07f)},
      {R"({ "component": "Fire" })", 10.0, FireCurve(10.0, 0.03f)},
      {R"({ "component": "Fire" })", 14.0, FireCurve(14.0, 0.07f)},
      {R"({ "component": "Fire", "calmTime": 0, "intenseTime": 0 })", 1.5, FireCurve(1.5, 0.07f)},
      {R"({ "component": "Fire", "calmTime": 0, "intenseTime": 0 })", 2.5, FireCurve(2.5, 0.03f)},
      {R"({ "component": "VolatileFire" })", 3.0, FireCurve(3.0, 0.05f)},
      {R"({ "component": "VolatileFire" })", 6.0, FireCurve(6.0, 0.08f)},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(std::string(c.behaviour) + " at " + std::to_string(c.t));
    // A fresh world for each case starts the clock anew, so no case inherits the state of the one
    // before. The lamp's own blue is 0.5, so a factor of 0.92 must leave 0.46 there.
    LampWorld lamp(c.behaviour);
    lamp.StepTo(c.t);
    EXPECT_NEAR(lamp.factor(), c.factor, 1e-4f);
    EXPECT_NEAR(lamp.light->color.a, c.factor, 1e-4f) << "alpha carries the factor too";
    EXPECT_NEAR(lamp.light->color.b, 0.5f * c.factor, 1e-4f);
  }
}

TEST(LightCurves, ALampOfAKindPulsesInStepWithItsFellows) {
  // A candle lit 1.25 s after the first shows the same light at the same moment.
  LampWorld lamp(R"({ "component": "Candle" })", R"(, { "name": "Later", "active": false, "components": [
      { "component": "Light", "color": [1, 0.8, 0.5, 1] }, { "component": "Candle" } ] })");
  lamp.StepTo(1.25);
  lamp.w.Find("Later")->SetActive(true);
  // Equal colours here mean that both candles read the shared clock. Timed by its own age the late
  // one, now 1.5 s old, would be at the 1.0 that the table above gives for 1.5 s.
  lamp.StepTo(2.75);
  EXPECT_FLOAT_EQ(lamp.w.Find("Later")->GetComponent<Light>()->color.r, lamp.light->color.r);
}

TEST(LightBehavior, WithoutALightLogsAndDoesNothing) {
  TestWorld w;
  std::string error;
  ASSERT_TRUE(w.LoadScene(R"({ "objects": [ { "name": "Bare", "components": [ { "component": "Torch" } ] } ] })", &error)) << error;
  w.Step(10);
  EXPECT_TRUE(w.log().Contains("ERROR:"));
  EXPECT_FLOAT_EQ(w.Find("Bare")->GetComponent<Torch>()->changeValue(), 1);
}

TEST(FireBehavior, CorrectsOutOfRangeValuesAtTheFirstFrameAndSwingsWithinThem) {
  LampWorld lamp(R"({ "component": "FireBehavior", "fireIntensity": 0.5, "frequency": 0.25, "windStrength": 9 })");
  lamp.w.Step();
  auto* fire = lamp.lamp->GetComponent<FireBehavior>();
  EXPECT_FLOAT_EQ(fire->fireIntensity, 0.1f);
  EXPECT_FLOAT_EQ(fire->windStrength, 2.3f);
  // Both bounds start outside the expected range, so the first sample replaces them. With the
  // intensity cut to 0.1 the swing runs from 1 - 2 * 0.1 = 0.8 up to 1; an uncorrected 0.5 would
  // take it down to 0.
  float lo = 2, hi = -2;
  for (int i = 0; i < 256; ++i) {
    lamp.w.Step();
    lo = std::min(lo, lamp.factor());
    hi = std::max(hi, lamp.factor());
  }
  EXPECT_NEAR(lo, 0.8f, 0.01f);
  EXPECT_NEAR(hi, 1.0f, 0.01f);
}

TEST(FireBehavior, TimedDualModeAlternatesOnItsTimetable) {
  LampWorld lamp(R"({ "component": "FireBehavior", "dualMode": true, "mode1Time": 2, "mode2Time": 1 })");
  auto* fire = lamp.lamp->GetComponent<FireBehavior>();
  // One round lasts 2 + 1 = 3 s: mode 1 from 0 to 2, mode 2 from 2 to 3, mode 1 again from 3 to 5,
  // mode 2 from 5 to 6. The samples lie half a second from the nearest switch, so a frame of lag
  // cannot upset them.
  struct Sample {
    double t;
    bool mode1;
  } samples[] = {{1.5, true}, {2.5, false}, {3.5, true}, {5.5, false}, {6.5, true}};
  for (const Sample& s : samples) {
    lamp.StepTo(s.t);
    EXPECT_EQ(fire->mode1(), s.mode1) << "at " << s.t;
  }
}

TEST(FireBehavior, GustsAndWanderingFollowTheSeedAndStayWithinReach) {
  const std::string fire = R"({ "component": "FireBehavior", "windSimulation": true, "windFrequency": 0.1,
      "windStrength": 2, "moveAround": true, "moveDistance": 0.2 })";
  LampWorld a(fire, "", 7), b(fire, "", 7);
  int gusts = 0;
  for (int i = 0; i < 640; ++i) {
    a.w.Step();
    b.w.Step();
    ASSERT_FLOAT_EQ(a.factor(), b.factor());
    const Vec3 offset = a.lamp->transform().localPosition() - Vec3(1, 2, 3);
    ASSERT_LE(std::fabs(offset.x), 0.2f);
    ASSERT_LE(std::fabs(offset.z), 0.2f);
    ASSERT_FLOAT_EQ(offset.y, 0);
    // This counts frames spent in a gust, not separate gusts. The limits after the loop ask for
    // some wind within the 640 frames, but in fewer than 213 of them.
    if (a.lamp->GetComponent<FireBehavior>()->lightChangeIntensity() > 0.011f) ++gusts;
  }
  EXPECT_GT(gusts, 0);
  EXPECT_LT(gusts, 640 / 3);
}

TEST(Flicker, IsBrightInTheShareOfTicksItsFrequencySays) {
  // At 100 and above the lamp never dims, at 15 it is bright in 10 to 22 % of the frames, and at 0
  // it may still flash in up to 4 %. The bands leave room for chance over 1280 frames.
  struct Case {
    int frequency;
    double lo, hi;
  } cases[] = {{100, 1.0, 1.0}, {0, 0.0, 0.04}, {15, 0.10, 0.22}, {150, 1.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    LampWorld lamp(R"({ "component": "Flicker", "minimumValue": 0.25, "flickerFrequency": )" +
                   std::to_string(c.frequency) + " }");
    int bright = 0, frames = 1280;
    for (int i = 0; i < frames; ++i) {
      lamp.w.Step();
      if (lamp.factor() == 1) {
        ++bright;
      } else {
        ASSERT_FLOAT_EQ(lamp.factor(), 0.25f);
      }
    }
    EXPECT_GE(bright / double(frames), c.lo);
    EXPECT_LE(bright / double(frames), c.hi);
  }
}

TEST(Flicker, StuttersTheSameAtAnyFrameRate) {
  for (const char* behaviour : {R"({ "component": "Flicker" })", R"({ "component": "HorrorFlicker" })",
                                R"({ "component": "FlickerBehavior", "chanceToFlicker": 0.05 })"}) {
    SCOPED_TRACE(behaviour);
    // Both worlds use seed 3 and differ only in step. If the behaviour drew a random number once a
    // frame, the fast world would use up four times as many and the two would drift apart. A
    // sixteenth of a second is a whole number of either step, 4 or 16 frames, so the clocks meet
    // exactly.
    LampWorld slow(behaviour, "", 3), fast(behaviour, "", 3);
    for (int k = 1; k <= 160; ++k) {
      slow.StepTo(k / 16.0, 1.0 / 64);
      fast.StepTo(k / 16.0, 1.0 / 256);
      ASSERT_FLOAT_EQ(slow.factor(), fast.factor()) << "at " << k / 16.0 << " s";
    }
  }
}

TEST(HorrorFlicker, StuttersInTheFirstTenthOfEachSecondThenHolds) {
  LampWorld lamp(R"({ "component": "HorrorFlicker" })", "", 11);
  std::set<float> stutter;
  for (int second = 1; second <= 8; ++second) {
    // At 1/64 s a frame, the five steps from here end at 0.09375 s, still inside the first tenth.
    // Eight seconds give 40 samples, of which more than 20 must differ.
    lamp.StepTo(second + 0.015625);
    for (int i = 0; i < 5; ++i) {
      lamp.w.Step();
      stutter.insert(lamp.factor());
      ASSERT_GE(lamp.factor(), -1.0f);
      ASSERT_LE(lamp.factor(), 1.0f);
    }
    lamp.StepTo(second + 0.25);
    const float held = lamp.factor();
    EXPECT_TRUE(held == 1.0f || std::fabs(held - 0.6f) < 1e-6f) << held;
    lamp.StepTo(second + 0.9375);
    EXPECT_EQ(lamp.factor(), held) << "held for the rest of second " << second;
  }
  EXPECT_GT(stutter.size(), 20u);
  EXPECT_LT(*stutter.begin(), 0.0f) << "the stutter darkens below black at times";
}

TEST(FlickerBehavior, SettlesOnItsRestingLevelAfterAFlicker) {
  struct Case {
    int stay;
    std::set<float> levels;
  } cases[] = {{0, {0.2f}}, {1, {1.0f}}, {2, {0.2f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stay);
    LampWorld lamp(R"({ "component": "FlickerBehavior", "chanceToFlicker": 0.02, "maxFlickerTime": 0.2,
        "minimumValue": 0.2, "currentStay": )" + std::to_string(c.stay) + " }", "", 5);
    auto* flicker = lamp.lamp->GetComponent<FlickerBehavior>();
    std::set<float> rests;
    bool was = false;
    for (int i = 0; i < 64 * 60; ++i) {
      lamp.w.Step();
      // The frame in which flickering() has just turned false shows the resting level. With
      // currentStay 0 that is the minimum of 0.2, with 1 it is full, and with 2 it varies, so both
      // levels must turn up during the run.
      if (was && !flicker->flickering()) rests.insert(lamp.factor());
      if (flicker->flickering()) {
        ASSERT_GE(lamp.factor(), 0.2f);
      }
      was = flicker->flickering();
    }
    EXPECT_EQ(rests, c.levels);
  }
}

TEST(FlickerBehavior, RestrictKeepsFlickersApart) {
  // With a chance of 1 nothing but the restriction keeps flickers apart. It holds back the first
  // one too, and the 2 s are measured here from start to start.
  LampWorld lamp(R"({ "component": "FlickerBehavior", "chanceToFlicker": 1, "maxFlickerTime": 0.1,
      "restrict": true, "restrictValue": 2 })");
  auto* flicker = lamp.lamp->GetComponent<FlickerBehavior>();
  std::vector<double> starts;
  bool was = false;
  for (int i = 0; i < 64 * 10; ++i) {
    lamp.w.Step();
    if (flicker->flickering() && !was) starts.push_back(lamp.w.engine().time().time);
    was = flicker->flickering();
  }
  ASSERT_GE(starts.size(), 3u);
  EXPECT_GE(starts[0], 2.0);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 2.0);
}

TEST(Blink, TogglesEveryIntervalAndAMinimumOfOneNeverShows) {
  LampWorld lamp(R"({ "component": "Blink", "minimumValue": 0.25, "timeBetween": 1 })");
  const std::pair<double, float> samples[] = {{0.5, 1}, {1.5, 0.25f}, {2.5, 1}, {3.5, 0.25f}};
  for (auto [t, m] : samples) {
    lamp.StepTo(t);
    EXPECT_FLOAT_EQ(lamp.factor(), m) << "at " << t;
  }
  LampWorld steady(R"({ "component": "Blink", "minimumValue": 1, "timeBetween": 0.5 })");
  for (int i = 0; i < 300; ++i) {
    steady.w.Step();
    ASSERT_FLOAT_EQ(steady.factor(), 1);
  }
  LampWorld dark(R"({ "component": "Blink", "minimumValue": 0, "startBright": false })");
  dark.StepTo(0.5);
  EXPECT_FLOAT_EQ(dark.factor(), 0);
  dark.StepTo(1.5);
  EXPECT_FLOAT_EQ(dark.factor(), 1);
}

TEST(BlinkBehavior, SwitchesByWhatTheLightShows) {
  // The next state is chosen from the colour the light shows, not from a stored flag: its own
  // colour leads to the minimum, another colour to full. So the grey set at 2.5 s turns to full at
  // the next switch, where a plain toggle would have dimmed the lamp.
  LampWorld onOff(R"({ "component": "BlinkBehavior", "minimumValue": 0.5 })");
  onOff.StepTo(0.5);
  EXPECT_FLOAT_EQ(onOff.factor(), 1);
  onOff.StepTo(1.5);
  EXPECT_FLOAT_EQ(onOff.factor(), 0.5f);
  onOff.StepTo(2.5);
  EXPECT_FLOAT_EQ(onOff.factor(), 1);
  onOff.light->color = Color(0.3f, 0.3f, 0.3f, 1);  // another behaviour's colour: next switch is to full
  onOff.StepTo(3.5);
  EXPECT_FLOAT_EQ(onOff.factor(), 1);
  onOff.StepTo(3.75);
  onOff.light->color = Color(0.9f, 0.1f, 0.1f, 1);  // left alone between switches
  onOff.StepTo(3.9375);
  EXPECT_FLOAT_EQ(onOff.light->color.g, 0.1f);

  LampWorld change(R"({ "component": "BlinkBehavior", "currentType": 1, "frequency": 0.5 })");
  change.StepTo(0.75);
  EXPECT_EQ(change.light->color, Color(1, 0, 0, 1));
  change.StepTo(1.25);
  EXPECT_EQ(change.light->color, kLampColor);

  LampWorld bad(R"({ "component": "BlinkBehavior", "currentType": 7 })");
  bad.StepTo(2.5);
  EXPECT_EQ(bad.light->color, kLampColor);
  // By 2.5 s two switches have come due, at 1 and 2 s. The message is logged once for each, not
  // once a frame.
  EXPECT_EQ(bad.w.log().Count("ERROR: Unrecognized type in currentType."), 2);
}

TEST(PoliceBehavior, SwapsColourAndPlaceEveryInterval) {
  LampWorld lamp(R"({ "component": "PoliceBehavior", "timeBetween": 0.5, "distanceBetween": 2 })");
  lamp.StepTo(0.25);
  EXPECT_EQ(lamp.light->color, kLampColor);
  lamp.StepTo(0.75);
  // Colour and place swap together: blue at x 1 + 2 = 3 after the first interval, the lamp's own
  // colour back at x 1 after the second.
  EXPECT_EQ(lamp.light->color, Color(0, 0, 1, 1));
  EXPECT_NEAR(lamp.lamp->transform().localPosition().x, 3, 1e-5f);
  lamp.StepTo(1.25);
  EXPECT_EQ(lamp.light->color, kLampColor);
  EXPECT_NEAR(lamp.lamp->transform().localPosition().x, 1, 1e-5f);
  LampWorld blinking(R"({ "component": "PoliceBehavior", "blink": true })");
  std::set<float> levels;
  for (int i = 0; i < 20; ++i) {
    blinking.w.Step();
    levels.insert(blinking.factor());
    ASSERT_GE(blinking.factor(), 0.4f - 1e-5f);
    ASSERT_LE(blinking.factor(), 1.0f + 1e-5f);
  }
  EXPECT_GT(levels.size(), 10u);
}

TEST(Thunder, FlashesWhenTheGameClockReachesEachFlashAndThundersAfter) {
  LampWorld lamp(R"({ "component": "Thunder", "timeBetween": 3 })", "", 2);
  auto* thunder = lamp.lamp->GetComponent<Thunder>();
  thunder->sound = Clip(lamp.w, "Thunderclap", 2.0);
  lamp.w.Step();
  // Dark until 3 s of game time.
  while (lamp.w.engine().time().time + TestWorld::kDt < 3.0) {
    lamp.w.Step();
    ASSERT_EQ(lamp.factor(), 0);
  }
  lamp.StepTo(3.0);
  std::set<float> flash;
  for (; lamp.w.engine().time().time < 3.39;) {
    lamp.w.Step();
    flash.insert(lamp.factor());
  }
  EXPECT_GT(flash.size(), 5u) << "the flash stutters";
  auto* source = lamp.lamp->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->isPlaying());
  lamp.StepTo(3.421875);
  EXPECT_TRUE(source->isPlaying()) << "thunder follows the flash";
  EXPECT_EQ(lamp.factor(), 0);
  // The wait counts from the end of the flash at 3.40625 s, not from its start at 3 s, so the next
  // one is due at 6.40625 s.
  EXPECT_NEAR(thunder->nextFlash(), 3.40625 + 3, 1e-9);
}

TEST(Thunder, ALevelEnteredLateFlashesAtOnceForTheClockHasPassedTheFirstFlash) {
  LampWorld lamp(R"({ "component": "Thunder", "timeBetween": 3 })", R"(, { "name": "Late", "active": false,
      "components": [ { "component": "Light" }, { "component": "Thunder", "timeBetween": 3 } ] })");
  lamp.StepTo(5);
  GameObject* late = lamp.w.Find("Late");
  late->SetActive(true);
  lamp.w.Step();
  EXPECT_TRUE(late->GetComponent<Thunder>()->flashing());
}

TEST(ThunderWindow, BlinksAtARateDrawnForEachFlash) {
  LampWorld lamp(R"({ "component": "ThunderWindow", "timeBetween": 2 })", "", 9);
  auto* window = lamp.lamp->GetComponent<ThunderWindow>();
  lamp.w.Step();
  std::set<int> rates;
  for (int flash = 0; flash < 12; ++flash) {
    lamp.StepTo(window->nextFlash() + 0.0625);
    ASSERT_TRUE(window->flashing());
    const int k = window->blinkRate();
    rates.insert(k);
    const double t = lamp.w.engine().time().time;
    // The sine runs on the game clock, not on the time since the flash began, and it may go
    // negative. A rate of 6 at 2.0625 s gives sin(12.375 pi), about 0.92.
    EXPECT_NEAR(lamp.factor(), std::sin(std::numbers::pi * k * t), 1e-4);
    lamp.StepTo(t + 0.375);
    EXPECT_EQ(lamp.factor(), 0);
  }
  EXPECT_EQ(rates, (std::set<int>{3, 6, 9}));
}

TEST(Lerping, LegsTakeTheirSecondsOfGameTimeAtAnyFrameRate) {
  const std::string fade = R"({ "component": "DualColor", "secondColor": [0, 1, 0, 1], "secondsBetween": 2 })";
  for (double dt : {1.0 / 32, 1.0 / 64, 1.0 / 128}) {
    SCOPED_TRACE(dt);
    // A frame of 1/32 s moves red by about 0.016, so a margin of 0.02 suits all three step sizes.
    // At 3.9375 s the way back has 0.0625 of its 2 s left, which puts red at 1 - 0.03125, about
    // 0.97.
    LampWorld lamp(fade);
    lamp.StepTo(1, dt);
    EXPECT_NEAR(lamp.light->color.g, 0.9f, 0.02f);  // halfway from 0.8 to 1
    EXPECT_NEAR(lamp.light->color.r, 0.5f, 0.02f);
    lamp.StepTo(3, dt);
    EXPECT_NEAR(lamp.light->color.r, 0.5f, 0.02f) << "halfway back";
    lamp.StepTo(3.9375, dt);
    EXPECT_NEAR(lamp.light->color.r, 0.97f, 0.03f) << "nearly home";
  }
  LampWorld simple(R"({ "component": "DualColorSimple", "secondColor": [0, 1, 0, 1], "secondsBetween": 2 })");
  simple.StepTo(1.9375);
  // Shortly before 2 s red is down to about 0.03. A gradual return would still be near 0 just
  // after 2 s, so a value above 0.95 can only come from a jump.
  EXPECT_LT(simple.light->color.r, 0.05f);
  simple.StepTo(2.015625);
  EXPECT_GT(simple.light->color.r, 0.95f) << "jumps back to its own colour";
  LampWorld instant(R"({ "component": "DualColor", "secondsBetween": -1 })");
  for (int i = 0; i < 6; ++i) {
    instant.w.Step();
    const Color c = instant.light->color;
    instant.w.Step();
    ASSERT_NE(c, instant.light->color) << "a leg of no length lasts one frame";
    ASSERT_TRUE(c == kLampColor || instant.light->color == kLampColor);
  }
}

TEST(Lerping, MoversGlideToTheirTargetAndBackOrJumpBack) {
  const std::string target = R"(, { "name": "Target", "position": [5, 2, 3] })";
  LampWorld between(R"({ "component": "MoveBetween", "targetLocation": "Target" })", target);
  between.StepTo(0.5);
  EXPECT_NEAR(between.lamp->transform().position().x, 3, 0.05f);
  // A leg lasts 1 s here. At 1.75 s MoveBetween is three quarters of the way back, at 5 - 3 = 2,
  // while MoveOneWay has jumped home and is three quarters out again, at 1 + 3 = 4.
  between.StepTo(1.75);
  EXPECT_NEAR(between.lamp->transform().position().x, 2, 0.05f);
  LampWorld oneWay(R"({ "component": "MoveOneWay", "targetLocation": "Target" })", target);
  oneWay.StepTo(1.75);
  EXPECT_NEAR(oneWay.lamp->transform().position().x, 4, 0.05f);
  LampWorld lost(R"({ "component": "MoveOneWay" })");
  lost.StepTo(0.5);
  EXPECT_TRUE(lost.w.log().Contains("ERROR: targetLocation was null, MoveOneWay"));
  EXPECT_NEAR(glm::length(lost.lamp->transform().position() - Vec3(0.5f, 1, 1.5f)), 0, 0.05f)
      << "halfway to the world origin";
  LampWorld lostToo(R"({ "component": "MoveBetween" })");
  lostToo.w.Step();
  EXPECT_TRUE(lostToo.w.log().Contains("ERROR: targetLocation was null, MoveBetween"));
}

}  // namespace
}  // namespace nw

namespace nw {
namespace {

TEST(GhostDimmer, SagsAsTheGhostComesNearAndRecoversAsSheLeaves) {
  LampWorld lamp(R"({ "component": "GhostDimmer" })",
                 R"(, { "prefab": "Ghost", "name": "Vesper", "position": [40, 0, 3] })");
  ASSERT_NE(lamp.lamp, nullptr);
  auto* dimmer = lamp.lamp->GetComponent<GhostDimmer>();
  ASSERT_NE(dimmer, nullptr);
  GameObject* ghost = lamp.w.Find("Vesper");
  ASSERT_NE(ghost, nullptr);
  // Straight distances on the lamp's floor, then right below it: 2 m down is her own floor, 3.5 m the one beneath.
  struct Row {
    float distance, below, factor;
  } table[] = {{40, 0, 1}, {8, 0, 1}, {7, 0, 1}, {4.5f, 0, 0.575f}, {2, 0, 0.15f}, {0.5f, 0, 0.15f}, {9, 0, 1},
                       {4, 2, 0.5703f}, {0.5f, 3.5f, 1}};
  for (auto [distance, below, factor] : table) {
    ghost->transform().SetPosition(Vec3(1 + distance, 2 - below, 3));
    // One frame has to be enough, so the factor follows the ghost without easing. The full value
    // at 9 m, after the dim rows, requires that dimming does not build up from row to row.
    lamp.w.Step();
    EXPECT_NEAR(dimmer->factor(), factor, 1e-3f) << distance << " m along, " << below << " m down";
    EXPECT_NEAR(lamp.light->intensity, 1.0f * factor, 1e-3f) << "the lamp's own intensity times the factor";
  }
}

}  // namespace
}  // namespace nw
