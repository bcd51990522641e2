// The input script's goals and checks: look, aim, walkto and wait-for-log hold the script's clock
// until they are reached, steering through the game's pilot; expect lines check the log and the
// objects and fail the script naming its file and line; event times meet the frame clock alike
// whatever six-digit frame time a run is given.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPilot.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// A pilot whose goals take `framesToGoal` frames, moving the mouse and walking meanwhile.
class FakePilot : public ScriptPilot {
 public:
  // Every call adds an entry before the countdown moves, so a goal that is asked again each frame
  // until it is done leaves one entry per frame; the first holds the angles as the script wrote
  // them.
  Step Look(float pitch, float yaw) override {
    looks.push_back(Vec2(pitch, yaw));
    return Next(false);
  }
  // Any path but "Radio" comes back with a problem and leaves the countdown alone, so the script
  // fails through the problem text at once and not by running out of time.
  Step Aim(const std::string& path) override {
    if (path == "Radio") return Next(false);
    Step s;
    s.problem = "no active object " + path;
    return s;
  }
  Step WalkTo(float, float) override { return Next(true); }

  // The count is never reset: once it has reached zero, a further goal is done on its first call.
  // Tests that need a longer goal set it before stepping.
  int framesToGoal = 3;
  std::vector<Vec2> looks;

 private:
  // The decrement comes before the comparison, so a count of 3 goes 2, 1, 0 and the third call is
  // done. The finished step carries neither motion nor walking, which is what lets the tests
  // expect a still mouse and a released walk key in that very frame.
  Step Next(bool walking) {
    Step s;
    s.done = --framesToGoal <= 0;
    if (!s.done) s.mouse = Vec2(10, -5), s.forward = walking;
    return s;
  }
};

class ScriptGoals : public testing::Test {
 protected:
  // The reference is taken before ownership moves to the world's input; the object itself stays
  // where it is on the heap, so the reference serves until the next Play puts another backend in
  // its place. The parse check is an EXPECT because a fatal ASSERT can only be used in a function
  // returning void.
  ScriptedInput& Play(const std::string& script) {
    auto backend = std::make_unique<ScriptedInput>();
    std::string error;
    EXPECT_TRUE(backend->Parse(script, "walk.txt", error)) << error;
    ScriptedInput& s = *backend;
    world.input().SetBackend(std::move(backend));
    return s;
  }
  // Steps until E went down; the frame (from 1) it did, or 0 within `limit` frames.
  int FrameOfE(int limit = 2000) {
    // Counting starts at this call, not at the world's first frame. The default limit of 2000
    // frames is 31.25 s at 1/64 s a frame.
    for (int f = 1; f <= limit; ++f) {
      world.Step();
      if (world.input().GetKeyDown(KeyCode::E)) return f;
    }
    return 0;
  }
  TestWorld world;
  FakePilot pilot;
};

// Both lines are written for time 0, so only the unreached goal can keep E back. The pilot's count
// of 3 makes frames 1 and 2 walking frames and frame 3 the one that reaches the goal.
TEST_F(ScriptGoals, AGoalHoldsTheClockAndItsMotionAndWalkKeyAreInput) {
  world.input().SetPilot(&pilot);
  Play("0 walkto 3 4\n0 tap E\n");
  for (int f = 1; f <= 2; ++f) {
    world.Step();
    SCOPED_TRACE(f);
    EXPECT_FLOAT_EQ(world.input().GetAxisRaw("Mouse X"), 1.0f);  // 10 pixels
    EXPECT_FLOAT_EQ(world.input().GetAxisRaw("Mouse Y"), -0.5f);
    EXPECT_TRUE(world.input().GetKey(KeyCode::UpArrow));
    EXPECT_FALSE(world.input().GetKey(KeyCode::E));
  }
  world.Step();  // the goal is reached: the walk key is let go and the next line plays
  EXPECT_FALSE(world.input().GetKey(KeyCode::UpArrow));
  EXPECT_TRUE(world.input().GetKeyDown(KeyCode::E));
  EXPECT_EQ(world.input().GetAxisRaw("Mouse X"), 0.0f);
}

TEST_F(ScriptGoals, LaterTimesCountFromTheMomentAGoalIsReached) {
  world.input().SetPilot(&pilot);
  pilot.framesToGoal = 20;
  // The look at 0.25 s takes 20 frames from frame 16; E, half a second later in the script,
  // comes 32 frames after the look ends.
  Play("0.25 look 10 -30\n0.75 tap E\n");
  // At 1/64 s a frame, 0.25 s is frame 16, the look fills frames 16 to 35, and the remaining 0.5 s
  // is 32 frames, which gives frame 67. Were the clock not held, E would come at frame 48.
  EXPECT_EQ(FrameOfE(), 16 + 19 + 32);
  ASSERT_FALSE(pilot.looks.empty());
  EXPECT_EQ(pilot.looks.front(), Vec2(10, -30));
}

TEST_F(ScriptGoals, WaitForLogWaitsForALineWrittenFromTheFrameBeforeIt) {
  ScriptedInput& s = Play("0.5 wait-for-log \"Door open\" 5\n0.5 tap E\n");
  // These two frames and the 60 below end at about 0.97 s: past the start of the wait at 0.5 s
  // (frame 32) but well inside its 5 s limit, so the wait is still pending and has not failed.
  world.Step(2);
  Log::Info("Door open");  // long before the wait: it does not count
  world.Step(60);
  EXPECT_FALSE(world.input().GetKey(KeyCode::E));
  Log::Info("Door open");
  // The line was written between frames, and the very next frame both ends the wait and plays the
  // tap. A result of 1 also shows that E was not tapped earlier, since the script taps it once.
  EXPECT_EQ(FrameOfE(), 1);
  EXPECT_EQ(s.failure(), "");
}

// The expected text is the file, the line number counted with comment lines, the command as
// written without its time, and then the reason. A limit given in the script is used in place of
// the 10 s that look reports.
TEST_F(ScriptGoals, AGoalNotReachedInTimeOrNotReachableFailsAtItsLine) {
  const struct {
    const char* script;
    bool withPilot;
    const char* failure;
  } cases[] = {
      {"0 hold W\n1 wait-for-log \"Never\" 2\n3.5 tap E\n", true, "walk.txt:2: wait-for-log \"Never\" 2: not written within 2 s"},
      {"0 aim Nothing\n", true, "walk.txt:1: aim Nothing: no active object Nothing"},
      {"0 look 0 90\n", false, "walk.txt:1: look 0 90: no player to steer within 10 s"},
      {"# far away\n0 walkto 50 50 1.5\n", true, "walk.txt:2: walkto 50 50 1.5: not there within 1.5 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case gets its own world, so no clock, log or failure carries over from the case before.
    TestWorld w;
    FakePilot slow;
    // The count is far beyond the frames in 12 s, so a goal that relies on this pilot can end only
    // by its time limit.
    slow.framesToGoal = 100000;
    if (c.withPilot) w.input().SetPilot(&slow);
    auto backend = std::make_unique<ScriptedInput>();
    std::string error;
    ASSERT_TRUE(backend->Parse(c.script, "walk.txt", error)) << error;
    ScriptedInput& s = *backend;
    w.input().SetBackend(std::move(backend));
    // Twelve seconds outlast the longest limit, the 10 s of look. They also pass 3.5 s, where the
    // first script would tap E had its wait not failed at 3 s.
    w.StepSeconds(12);
    EXPECT_EQ(s.failure(), c.failure);
    EXPECT_FALSE(w.input().GetKey(KeyCode::E)) << "nothing after a failure plays";
  }
}

TEST_F(ScriptGoals, ExpectLinesCheckTheLogAndTheObjects) {
  // The lamp is a child and inactive, so the checks must find an object by its path from the root
  // even when it is switched off.
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Hall", "children": [
      { "name": "Lamp", "position": [1, 2, 3], "active": false,
        "components": [ { "component": "Light", "intensity": 0.5 } ] } ] } ] })"));
  // The tolerance cases differ by known amounts: 3.05 is 0.05 from the real 3 and passes within
  // 0.1, 3.2 is 0.2 away and fails, and 0.6 is 0.1 from the intensity 0.5 and fails within 0.05.
  const struct {
    const char* line;
    const char* failure;  // "" when it holds
  } cases[] = {
      {"expect log \"Lamp lit\"", ""},
      {"expect no-log \"Lamp out\"", ""},
      {"expect log \"Lamp out\"", "expect log \"Lamp out\": not written by 0 s"},
      {"expect no-log \"Lamp lit\"", "expect no-log \"Lamp lit\": written by 0 s"},
      {"expect Hall/Lamp position [1,2,3]", ""},
      {"expect Hall/Lamp position [1,2,3.05] within 0.1", ""},
      {"expect Hall/Lamp position [1,2,3.2] within 0.1", "expect Hall/Lamp position [1,2,3.2] within 0.1: found [1, 2, 3]"},
      {"expect Hall/Lamp active false", ""},
      {"expect Hall/Lamp active true", "expect Hall/Lamp active true: found false"},
      {"expect Hall/Lamp Light.intensity 0.5", ""},
      {"expect Hall/Lamp Light.intensity 0.6 within 0.05", "expect Hall/Lamp Light.intensity 0.6 within 0.05: found 0.5"},
      {"expect Hall/Lamp Light.colour 1", "expect Hall/Lamp Light.colour 1: Hall/Lamp has no field Light.colour"},
      {"expect Hall/Lamp Camera.fieldOfView 60", "expect Hall/Lamp Camera.fieldOfView 60: Hall/Lamp has no component Camera"},
      {"expect Hall/Lamp colour 1",
       "expect Hall/Lamp colour 1: Hall/Lamp has no field colour (write Component.field, position or active)"},
      {"expect Hall/Sofa active true", "expect Hall/Sofa active true: no object Hall/Sofa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The trailing spaces and comment must not turn up in the failure text, which quotes the
    // command alone.
    ScriptedInput& s = Play(std::string("0 ") + c.line + "   # checked at once\n");
    // The line is written before the step, so the check played in that step can already find it.
    Log::Info("Lamp lit");
    world.Step();
    // The prefix is added only when the expected text has a first character; a check that holds
    // leaves the failure empty, without file or line.
    EXPECT_EQ(s.failure(), *c.failure ? std::string("walk.txt:1: ") + c.failure : "");
  }
}

TEST_F(ScriptGoals, AtTheEndAPendingGoalOrAnUnreachedCheckFails) {
  world.input().SetPilot(&pilot);
  pilot.framesToGoal = 1000;
  ScriptedInput& walking = Play("0 walkto 1 1\n");
  world.Step(5);
  walking.Finish();
  EXPECT_EQ(walking.failure(), "walk.txt:1: walkto 1 1: the run ended before it was done");

  ScriptedInput& late = Play("0 hold W\n20 release W\n30 expect log \"Saved!\"\n");
  world.Step(5);
  late.Finish();
  EXPECT_EQ(late.failure(), "walk.txt:3: expect log \"Saved!\": the run ended before this line");

  ScriptedInput& done = Play("0 hold W\n");
  world.Step();
  done.Finish();
  EXPECT_EQ(done.failure(), "") << "an unplayed key event is no failure";
}

// An event meets the frame clock alike at 1/60 s and at its six-digit spellings, from the first
// second to the hundredth; one written between two frames goes to the later one.
TEST(ScriptTiming, ASixDigitFrameTimeMovesNoEventByAFrame) {
  // Sixty frames of 0.0166666 s add up to 0.999996 s and 6000 frames to 99.9996 s, so an event
  // must still play when the clock is 0.0004 s short at 100 s. The event 0.005 s after 100 s
  // limits the leeway from the other side: it must wait for frame 6001.
  const double frameTimes[] = {1.0 / 60.0, 0.0166667, 0.0166666};
  const struct {
    double at;
    int frame;  // from 1: frame n ends at n/60 s
  } events[] = {{1.0, 60}, {1.0 + 0.5 / 60, 61}, {100.0, 6000}, {100.0 + 0.3 / 60, 6001}};
  for (const double dt : frameTimes) {
    for (const auto& e : events) {
      SCOPED_TRACE(testing::Message() << "dt " << dt << ", event at " << e.at);
      ScriptedInput s;
      std::string error;
      char line[64];
      // Nine decimals keep the written time within a nanosecond of the intended one, far finer
      // than the differences under test.
      std::snprintf(line, sizeof line, "%.9f hold E\n", e.at);
      ASSERT_TRUE(s.Parse(line, "walk.txt", error)) << error;
      DeviceState state;
      double clock = 0;
      int frame = 0;
      // Poll is driven directly with a summed clock, as no world is needed. The cap of 7000 lies
      // above the latest expected frame, 6001, so an event that never plays ends as a failed
      // comparison and not as an endless loop.
      while (!state.keys[static_cast<size_t>(KeyCode::E)] && frame < 7000) {
        clock += dt;
        ++frame;
        s.Poll(state, clock);
      }
      EXPECT_EQ(frame, e.frame);
    }
  }
}

// Besides missing arguments, the cases cover a word where a number belongs, a negative limit or
// tolerance, an unquoted second word, and "near" in place of "within". Each is refused while
// parsing, before a frame is played.
TEST(InputScriptParse, GoalsAndChecksNameTheirForm) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"0 look 10\n", "walk.txt:1: wrong arguments for 'look' (expected: <seconds> look PITCH YAW)"},
      {"0 look up 10\n", "walk.txt:1: wrong arguments for 'look' (expected: <seconds> look PITCH YAW)"},
      {"0 aim\n", "walk.txt:1: wrong arguments for 'aim' (expected: <seconds> aim OBJECTPATH)"},
      {"0 aim Door Key\n", "walk.txt:1: wrong arguments for 'aim' (expected: <seconds> aim OBJECTPATH)"},
      {"0 walkto 1\n", "walk.txt:1: wrong arguments for 'walkto' (expected: <seconds> walkto X Z [TIMEOUT])"},
      {"0 walkto 1 2 -5\n", "walk.txt:1: wrong arguments for 'walkto' (expected: <seconds> walkto X Z [TIMEOUT])"},
      {"0 wait-for-log\n", "walk.txt:1: wrong arguments for 'wait-for-log' (expected: <seconds> wait-for-log TEXT [TIMEOUT])"},
      {"0 wait-for-log Saved! soon\n",
       "walk.txt:1: wrong arguments for 'wait-for-log' (expected: <seconds> wait-for-log TEXT [TIMEOUT])"},
      {"0 expect log\n", "walk.txt:1: wrong arguments for 'expect' (expected: <seconds> expect log TEXT | no-log TEXT | "
                         "OBJECTPATH FIELD VALUE [within TOL])"},
      {"0 expect Door objDoor.speed 1 near 2\n",
       "walk.txt:1: wrong arguments for 'expect' (expected: <seconds> expect log TEXT | no-log TEXT | OBJECTPATH "
       "FIELD VALUE [within TOL])"},
      {"0 expect Door position [0,0,0] within -1\n",
       "walk.txt:1: wrong arguments for 'expect' (expected: <seconds> expect log TEXT | no-log TEXT | OBJECTPATH "
       "FIELD VALUE [within TOL])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptedInput s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.script, "walk.txt", error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace nw
