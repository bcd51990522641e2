// The input seam played from an input script: keys, axes, mouse, touches, headset, joysticks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

class InputScript : public testing::Test {
 protected:
  // Frames of 1/64 s: frame n (from 1) is at n/64 s of real time.
  void Play(const std::string& script) {
    // Parsing comes first, and the fatal check returns on an error, so a script that was not
    // understood never becomes the world's backend.
    auto backend = std::make_unique<ScriptedInput>();
    std::string error;
    ASSERT_TRUE(backend->Parse(script, "walk.txt", error)) << error;
    world.input().SetBackend(std::move(backend));
  }
  Input& in() { return world.input(); }
  TestWorld world;
};

// One expected row per frame: held is the state itself, while down and up are true only in the
// frame where that state changed.
struct KeyFrame {
  bool held, down, up;
};

// The times are whole multiples of 1/64 s and exact in binary: 0.03125 is frame 2 and 0.0625 is
// frame 4. A tap is a press followed by a release one frame later, so E goes down in frame 4 and
// up in frame 5.
TEST_F(InputScript, KeysAreHeldWentDownAndWentUpOnTheRightFrames) {
  Play(R"(# a comment line
0.0 hold W          # from the first frame
0.03125 hold LeftShift
0.0625 release W
0.0625 tap E
)");
  // Frames 1..6 for W, LeftShift and E.
  const KeyFrame w[] = {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
  const KeyFrame shift[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  const KeyFrame e[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    world.Step();
    SCOPED_TRACE(testing::Message() << "frame " << f + 1);
    // The first element names its pair type and the braced ones after it take the same type.
    for (auto [key, row] : {std::pair{KeyCode::W, w[f]}, {KeyCode::LeftShift, shift[f]}, {KeyCode::E, e[f]}}) {
      SCOPED_TRACE(KeyCodeName(key));
      EXPECT_EQ(in().GetKey(key), row.held);
      EXPECT_EQ(in().GetKeyDown(key), row.down);
      EXPECT_EQ(in().GetKeyUp(key), row.up);
    }
  }
  // The overload taking a number must agree with the one taking a KeyCode. LeftShift is never
  // released in the script, which is also why some key is still down here.
  EXPECT_TRUE(in().GetKey(static_cast<int>(KeyCode::LeftShift)));
  EXPECT_TRUE(in().anyKey());
}

TEST_F(InputScript, MouseButtonsAndJoystickButtonsInBothNumberings) {
  // Frame 1 ends at 0.015625 s and frame 2 at 0.03125 s, so both lines at 0.02 s play in frame 2.
  Play("0 hold Mouse1\n0 hold Joystick2Button5\n0.02 release Joystick2Button5\n0.02 hold JoystickButton7\n");
  world.Step();
  EXPECT_TRUE(in().GetMouseButton(1));
  EXPECT_TRUE(in().GetMouseButtonDown(1));
  EXPECT_FALSE(in().GetMouseButton(0));
  EXPECT_TRUE(in().GetKey(JoystickButton(2, 5)));
  EXPECT_TRUE(in().GetKeyDown(JoystickButton(2, 5)));
  // A button of joystick 2 is also that button of "any joystick".
  EXPECT_TRUE(in().GetKey(JoystickButton(0, 5)));
  EXPECT_TRUE(in().GetKeyDown(JoystickButton(0, 5)));
  // A press on joystick 2 is passed on to the generic code but not to another joystick.
  EXPECT_FALSE(in().GetKey(JoystickButton(1, 5)));
  world.Step();
  EXPECT_TRUE(in().GetKeyUp(JoystickButton(0, 5)));
  EXPECT_TRUE(in().GetKey(JoystickButton(0, 7)));
  EXPECT_FALSE(in().GetKey(JoystickButton(1, 7))) << "the generic code names no joystick";

  // The per-joystick codes are numbered above the generic ones, so a scan that keeps the highest
  // held code finds the joystick's own.
  EXPECT_LT(static_cast<int>(JoystickButton(0, 19)), static_cast<int>(JoystickButton(1, 0)));
  // Each joystick has a block of 20 codes, starting at 330 for the generic one and at 350 for
  // joystick 1, so button 5 of joystick 2 is 375.
  EXPECT_EQ(static_cast<int>(JoystickButton(2, 5)), 350 + 20 + 5);
  EXPECT_EQ(static_cast<int>(JoystickButton(0, 5)), 330 + 5);
  // Joysticks run from 0 to 8 and buttons from 0 to 19; a number outside gives None and does not
  // spill into a neighbouring block.
  EXPECT_EQ(JoystickButton(9, 0), KeyCode::None);
  EXPECT_EQ(JoystickButton(1, 20), KeyCode::None);
  EXPECT_EQ(KeyCodeName(JoystickButton(8, 19)), "Joystick8Button19");
  EXPECT_EQ(ParseKeyCode("Joystick8Button19"), JoystickButton(8, 19));
  EXPECT_EQ(ParseKeyCode("Alpha3"), KeyCode::Alpha3);
  // Key names are matched with their case, so the lower-case letter is no key, and the result is
  // empty.
  EXPECT_EQ(ParseKeyCode("w"), std::nullopt);
}

TEST_F(InputScript, AxesAndMouseMotion) {
  // At 1/64 s a frame, 0.02 s is reached in frame 2 and 0.05 s in frame 4 (3.2 frames, rounded
  // up). Frame 3 therefore has no event of its own and shows what lasts and what does not.
  Play("0 axis Horizontal 0.5\n0 axis Vertical -2\n0 mouse 10 -4\n0.02 mouse 3 0\n0.05 axis Horizontal 0\n0.05 mousepos 100 50\n");
  world.Step();
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Vertical"), -1.0f) << "raw axes stay in -1..1";
  // Mouse axes are the motion in pixels times 0.1, so 10 and -4 read as 1.0 and -0.4.
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse Y"), -0.4f);
  // An axis that no script line has set reads as zero and raises no error.
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Nothing"), 0.0f);
  world.Step();
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse X"), 0.3f);
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Horizontal"), 0.5f) << "an axis stands until changed";
  world.Step();
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse X"), 0.0f) << "motion lasts its frame";
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Horizontal"), 0.5f);
  world.Step();
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(in().mousePosition(), Vec2(100, 50));
}

TEST_F(InputScript, TouchesGoThroughTheirPhases) {
  // The four times are frames 1, 2, 3 and 4. Frame 5 has no event and shows that an ended touch is
  // reported for one frame only.
  Play("0 touch 1 down 10 10\n0.03125 touch 2 down 50 50\n0.046875 touch 1 move 12 15\n0.0625 touch 1 up\n");
  struct Expect {
    std::vector<std::pair<int, TouchPhase>> touches;
  } frames[] = {
      {{{1, TouchPhase::Began}}},
      {{{1, TouchPhase::Stationary}, {2, TouchPhase::Began}}},
      {{{1, TouchPhase::Moved}, {2, TouchPhase::Stationary}}},
      {{{2, TouchPhase::Stationary}, {1, TouchPhase::Ended}}},
      {{{2, TouchPhase::Stationary}}},
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f + 1);
    world.Step();
    std::vector<std::pair<int, TouchPhase>> got;
    for (const Touch& t : in().touches()) got.emplace_back(t.fingerId, t.phase);
    // The order counts too: in frame 4 the finger that was lifted comes after the one still down,
    // and it is still included in the touch count.
    EXPECT_EQ(got, frames[f].touches);
    EXPECT_EQ(in().touchCount(), static_cast<int>(frames[f].touches.size()));
    if (f == 2) {
      // GetTouch takes a place in the list, not a finger number: finger 1 is at place 0 here and
      // at place 1 in the next frame. The delta is the move from (10, 10) to (12, 15).
      EXPECT_EQ(in().GetTouch(0).position, Vec2(12, 15));
      EXPECT_EQ(in().GetTouch(0).deltaPosition, Vec2(2, 5));
    }
    if (f == 3) {
      EXPECT_EQ(in().GetTouch(1).position, Vec2(12, 15)) << "it ends where it was";
    }
  }
}

TEST_F(InputScript, HeadsetJoysticksAndFocus) {
  Play(R"(0 head 10 90 0
0 joystick add "Pad One"
0 joystick add Pad2
0.03 joystick remove "Pad One"
0.03 focus false
)");
  world.Step();
  // The rotations are compared by the angle between them, so rounding and the sign of a quaternion
  // do not matter.
  EXPECT_LT(math::Angle(in().headRotation(), math::Euler(10, 90, 0)), 1e-3f);
  EXPECT_EQ(in().GetJoystickNames(), (std::vector<std::string>{"Pad One", "Pad2"}));
  EXPECT_TRUE(in().focused());
  // The lines at 0.03 s play in the first of these two frames; the second shows that the removal
  // and the lost focus last.
  world.Step(2);
  EXPECT_EQ(in().GetJoystickNames(), (std::vector<std::string>{"Pad2"}));
  EXPECT_FALSE(in().focused());
}

TEST_F(InputScript, APressAndAReleaseWrittenForOneMomentAreBothSeen) {
  // Both between frames 1 and 2: the touch begins in frame 2 and ends in frame 3.
  Play("0.02 touch 0 down 10 10\n0.02 touch 0 up\n0.02 hold Space\n0.025 release Space\n0.02 hold W\n");
  world.Step();
  // Frame 1 ends at 0.015625 s, before the earliest time in the script, so nothing has begun.
  EXPECT_EQ(in().touchCount(), 0);
  world.Step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Began);
  // The release at 0.025 s is also due by this frame, but it is put off to the next one. Applied
  // together, the two changes would cancel out and the press would never be seen.
  EXPECT_TRUE(in().GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(in().GetKeyDown(KeyCode::W)) << "other keys are not held back";
  world.Step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in().GetKeyUp(KeyCode::Space));
  world.Step();
  EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputScript, EventsComeInTimeOrderAndOnTheFrameThatReachesTheirTime) {
  // Written out of order; 1.0 s is reached by the 60th frame of 1/60 s despite rounding.
  Play("1.0 hold Space\n0.5 hold A\n");
  // Zero means not seen yet, and it keeps the first frame in which a key is held from being
  // overwritten by later ones.
  int aFrame = 0, spaceFrame = 0;
  for (int f = 1; f <= 70; ++f) {
    // The frame length is given here because 1/60 s, unlike 1/64 s, is not exact in binary, and
    // sixty of them need not add up to exactly 1.
    world.Step(1, 1.0 / 60.0);
    if (!aFrame && in().GetKey(KeyCode::A)) aFrame = f;
    if (!spaceFrame && in().GetKey(KeyCode::Space)) spaceFrame = f;
  }
  EXPECT_EQ(aFrame, 30);
  EXPECT_EQ(spaceFrame, 60);
}

TEST_F(InputScript, ManyChangesOfOneKeyAtOneMomentComeOneAFrameInOrder) {
  // Ten thousand alternating changes of W at one moment, and S pressed later: W changes once a
  // frame in the written order, and S is not held up behind W's queue.
  std::string script;
  // Even numbers press and odd ones release, so W is held in odd frames and up in even ones. The
  // 200 frames played below use only the first 200 of these changes.
  for (int i = 0; i < 10000; ++i) script += i % 2 ? "0 release W\n" : "0 hold W\n";
  script += "0.1 hold S\n";
  Play(script);
  int sFrame = 0;
  for (int f = 1; f <= 200; ++f) {
    world.Step();
    // The check is fatal so that one slip in the order is reported once and not again for each
    // later frame.
    ASSERT_EQ(in().GetKey(KeyCode::W), f % 2 == 1) << "frame " << f;
    if (!sFrame && in().GetKey(KeyCode::S)) sFrame = f;
  }
  EXPECT_EQ(sFrame, 7) << "0.1 s is reached by the 7th frame of 1/64 s";
}

TEST(InputScriptFile, ANamedPipeOrAFolderIsRefusedNotWaitedOn) {
  // The process id in the folder name keeps test runs going on at the same time from using the
  // same pipe.
  const std::string base =
      (std::filesystem::temp_directory_path() / ("nightwake-fifo-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(base);
  const std::string fifo = base + "/walk.txt";
  // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
  // here does. The kind of file has to be found out before it is opened, or the test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ScriptedInput s;
  std::string error;
  EXPECT_FALSE(s.LoadFile(fifo, error));
  // The file could not be taken at all, so the message has the path alone and no line number.
  EXPECT_EQ(error, fifo + ": is a named pipe, not a file");
  EXPECT_FALSE(s.LoadFile(base, error));
  EXPECT_EQ(error, base + ": is a folder, not a file");
  std::filesystem::remove_all(base);
}

// Tests of game components press keys by writing the device state between frames.
TEST(InputState, AKeySetBetweenFramesWentDownInTheNextFrame) {
  TestWorld world;
  Input& in = world.input();
  // A frame with nothing pressed comes first, so the change made next has an earlier state to
  // differ from.
  world.Step();
  in.state().keys[static_cast<size_t>(KeyCode::Escape)] = true;
  // Fingers are stored by their id with a position. Adding an entry begins a touch and removing it
  // ends one, with no phase written by hand.
  in.state().fingers[3] = Vec2(5, 5);
  world.Step();
  EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  world.Step();
  EXPECT_TRUE(in.GetKey(KeyCode::Escape));
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  // Only the state is changed; the next step finds the difference and reports the key as gone up
  // and the touch as ended for that one frame.
  in.state().keys[static_cast<size_t>(KeyCode::Escape)] = false;
  in.state().fingers.clear();
  world.Step();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  world.Step();
  EXPECT_FALSE(in.GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputScriptParse, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"0 hold W\nsoon hold A\n", "walk.txt:2: expected a time in seconds, found 'soon'"},
      {"-1 hold W\n", "walk.txt:1: expected a time in seconds, found '-1'"},
      {"\n\n# fine\n1.5\n", "walk.txt:4: expected a command after the time"},
      {"0 hold Wx\n", "walk.txt:1: hold needs a key name, found 'Wx' (expected: <seconds> hold KEY)"},
      {"0 tap\n", "walk.txt:1: tap needs a key name, found '' (expected: <seconds> tap KEY)"},
      {"0 tap E extra\n", "walk.txt:1: extra argument 'extra' after tap (expected: <seconds> tap KEY)"},
      {"0 jump\n", "walk.txt:1: unknown command 'jump'"},
      {"0 axis Horizontal\n", "walk.txt:1: wrong arguments for 'axis' (expected: <seconds> axis NAME VALUE)"},
      {"0 axis Horizontal lots\n", "walk.txt:1: wrong arguments for 'axis' (expected: <seconds> axis NAME VALUE)"},
      {"0 touch 1 down 5\n",
       "walk.txt:1: wrong arguments for 'touch' (expected: <seconds> touch ID down X Y | ID move X Y | ID up)"},
      {"0 touch 1 up 5 5\n", "walk.txt:1: extra argument '5' after touch (expected: <seconds> touch ID down X Y | "
                             "ID move X Y | ID up)"},
      {"0 head 1 2\n", "walk.txt:1: wrong arguments for 'head' (expected: <seconds> head PITCH YAW ROLL)"},
      {"0 joystick plug Pad\n",
       "walk.txt:1: wrong arguments for 'joystick' (expected: <seconds> joystick add NAME | remove NAME)"},
      {"0 focus maybe\n", "walk.txt:1: wrong arguments for 'focus' (expected: <seconds> focus true | false)"},
      {"0 mouse 1 2 3\n", "walk.txt:1: extra argument '3' after mouse (expected: <seconds> mouse DX DY)"},
      // Non-finite numbers would drop every later event or spin the camera into NaN.
      {"0 hold W\nnan release W\n", "walk.txt:2: expected a time in seconds, found 'nan'"},
      {"inf hold W\n", "walk.txt:1: expected a time in seconds, found 'inf'"},
      {"0 mouse nan nan\n", "walk.txt:1: 'nan' is not a finite number"},
      {"0 axis Vertical -inf\n", "walk.txt:1: '-inf' is not a finite number"},
      {"0 head 1e999 0 0\n", "walk.txt:1: '1e999' is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new object for each case keeps an earlier error or event from affecting the next.
    ScriptedInput s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.script, "walk.txt", error));
    EXPECT_EQ(error, c.error);
  }
  ScriptedInput s;
  std::string error;
  // A file that cannot be read gives the path and the reason, again without a line number.
  EXPECT_FALSE(s.LoadFile("/nonexistent/walk.txt", error));
  EXPECT_EQ(error, "/nonexistent/walk.txt: cannot read the input script");
  EXPECT_TRUE(s.Parse("# nothing\n\n   \n0 hold W # trailing comment\n", "ok.txt", error)) << error;
  // The comment line, the empty line and the line of spaces add no events, and the text after # on
  // the last line is dropped, which leaves one.
  EXPECT_EQ(s.eventCount(), 1u);
}

}  // namespace
}  // namespace nw
