// Recordings of play: what is written reads back exactly, a recording started late still holds
// the session from its start, damaged files are refused with their line, a replay hands over to
// the player's devices, a recording becomes an input script that plays the same devices, and the
// content and data folder a run starts with are captured.
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("nightwake-recording-test-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void ExpectSameDevices(const DeviceState& a, const DeviceState& b, size_t frame) {
  SCOPED_TRACE(testing::Message() << "frame " << frame);
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.axes, b.axes);
  EXPECT_EQ(a.mousePosition, b.mousePosition);
  EXPECT_EQ(a.mouseDelta, b.mouseDelta);
  EXPECT_EQ(a.fingers, b.fingers);
  EXPECT_EQ(a.headRotation, b.headRotation);
  EXPECT_EQ(a.headPosition, b.headPosition);
  EXPECT_EQ(a.joysticks, b.joysticks);
  EXPECT_EQ(a.focused, b.focused);
}

// A few frames that touch every device, with frame lengths that do not print short.
std::vector<RecordedFrame> SampleFrames() {
  std::vector<RecordedFrame> frames;
  DeviceState s;
  ScreenState screen{1280, 720, false};
  auto frame = [&](double dt, std::vector<std::string> log = {}) {
    frames.push_back({dt, s, std::move(log), 0, screen});
    s.mouseDelta = Vec2(0.0f);
  };
  frame(1.0 / 60);
  s.keys[static_cast<size_t>(KeyCode::W)] = true;
  s.axes["Horizontal"] = -0.25f;
  s.mousePosition = {640.5f, 360.25f};
  frame(1.0 / 60, {"Go To Stage 1"});
  s.mouseDelta = {3, -1.5f};
  s.mousePosition += s.mouseDelta;
  s.fingers[0] = {10, 20};
  s.headRotation = math::Euler(35.0f, 90.0f, 0.0f);
  s.headPosition = {0.01f, 1.6f, -0.02f};
  frame(0.1 + 0.2, {"a \"quoted\" line\nwith a break and a \x1b escape", ""});
  screen = {1920, 1080, true};
  s.keys[static_cast<size_t>(KeyCode::W)] = false;
  s.keys[static_cast<size_t>(JoystickButton(2, 3))] = true;
  s.axes.erase("Horizontal");
  s.fingers[0] = {12, 24};
  s.fingers[1] = {300, 200};
  s.joysticks = {"Pad One", "", "Wireless \"Controller\""};
  s.focused = false;
  frame(1.0 / 144);
  s.fingers.erase(0);
  s.joysticks.clear();
  s.focused = true;
  frame(1.0 / 144);
  return frames;
}

std::string Write(const fs::path& file, const std::vector<RecordedFrame>& frames, RecordingHeader header = {},
                  const std::string& endState = "") {
  RecordingWriter w;
  std::string error;
  EXPECT_TRUE(w.Open(file.string(), header, error)) << error;
  for (const RecordedFrame& f : frames) w.Frame(f.realDelta, f.state, f.log, f.screen);
  w.Close(endState);
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(InputRecording, ReadsBackEveryFrameExactly) {
  const fs::path dir = TempDir("roundtrip");
  RecordingHeader header;
  header.build = RecordingBuild();
  header.scene = "Level_1";
  header.seed = 7;
  header.clock = 1798214155;
  header.quality = 3;
  header.content = "0123456789abcdef";
  header.dataFiles = {{"Settings.nws", std::string("\x00\x01\xff binary", 10)}, {"Savegame_1/Player.nws", ""}};
  const auto frames = SampleFrames();
  Write(dir / "play.nwrec", frames, header, "4be1c0a2d9e8f713");

  RecordingReader r;
  std::string error;
  ASSERT_TRUE(r.Load((dir / "play.nwrec").string(), error)) << error;
  EXPECT_EQ(r.header().build, header.build);
  EXPECT_EQ(r.header().scene, "Level_1");
  EXPECT_EQ(r.header().seed, 7u);
  EXPECT_EQ(r.header().clock, header.clock);
  EXPECT_EQ(r.header().quality, 3);
  EXPECT_EQ(r.header().leadIn, 0u);
  EXPECT_EQ(r.header().endState, "4be1c0a2d9e8f713");
  EXPECT_EQ(r.header().content, header.content);
  EXPECT_EQ(r.header().dataFiles, header.dataFiles);
  ASSERT_EQ(r.frames().size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(r.frames()[i].realDelta, frames[i].realDelta) << "frame " << i << ": lengths read back to the bit";
    EXPECT_EQ(r.frames()[i].log, frames[i].log);
    EXPECT_EQ(r.frames()[i].screen, frames[i].screen) << "frame " << i;
    ExpectSameDevices(r.frames()[i].state, frames[i].state, i);
  }
  // Played back through the input seam, each poll gives its frame and sets its screen.
  std::vector<ScreenState> screens;
  ReplayInput replay(r.frames(), [&](const ScreenState& s) { screens.push_back(s); });
  for (size_t i = 0; i < frames.size(); ++i) {
    DeviceState polled;
    replay.Poll(polled, 0);
    ExpectSameDevices(polled, frames[i].state, i);
    EXPECT_EQ(screens.back(), frames[i].screen);
  }
  EXPECT_TRUE(replay.live());
}

// F9 in the window opens a file in the middle of a session; the file must still take a replay to
// that moment, so it holds every frame from the start and says where the recording proper began.
TEST(InputRecording, AFileOpenedLateHoldsTheSessionFromItsStart) {
  const fs::path dir = TempDir("late");
  const auto frames = SampleFrames();
  RecordingWriter w(true);
  std::string error;
  for (size_t i = 0; i < 3; ++i) w.Frame(frames[i].realDelta, frames[i].state, frames[i].log, frames[i].screen);
  ASSERT_TRUE(w.Open((dir / "first.nwrec").string(), {}, error)) << error;
  w.Frame(frames[3].realDelta, frames[3].state, frames[3].log, frames[3].screen);
  w.Close("f1");
  w.Frame(frames[4].realDelta, frames[4].state, frames[4].log, frames[4].screen);
  ASSERT_TRUE(w.Open((dir / "second.nwrec").string(), {}, error)) << error;
  w.Close("f2");
  struct Case {
    const char* file;
    size_t frames, leadIn;
    const char* end;
  } cases[] = {{"first.nwrec", 4, 3, "f1"}, {"second.nwrec", 5, 5, "f2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RecordingReader r;
    ASSERT_TRUE(r.Load((dir / c.file).string(), error)) << error;
    EXPECT_EQ(r.header().leadIn, c.leadIn);
    EXPECT_EQ(r.header().endState, c.end);
    ASSERT_EQ(r.frames().size(), c.frames);
    for (size_t i = 0; i < c.frames; ++i) {
      EXPECT_EQ(r.frames()[i].realDelta, frames[i].realDelta);
      EXPECT_EQ(r.frames()[i].log, frames[i].log);
      EXPECT_EQ(r.frames()[i].screen, frames[i].screen);
      ExpectSameDevices(r.frames()[i].state, frames[i].state, i);
    }
  }
}

// The player's devices, as a window would report them: keys held and mouse motion that adds up
// until the next poll.
struct FakeDevices : InputBackend {
  DeviceState now;
  Vec2 moved{0.0f};
  int polls = 0;
  void Poll(DeviceState& state, double) override {
    state = now;
    state.mouseDelta = std::exchange(moved, Vec2(0.0f));
    ++polls;
  }
};

TEST(InputRecording, AReplayHandsOverToThePlayerFromRest) {
  const auto frames = SampleFrames();
  auto owned = std::make_unique<FakeDevices>();
  FakeDevices& player = *owned;
  ReplayInput replay(frames, {}, std::move(owned));
  const size_t escape = static_cast<size_t>(KeyCode::Escape), w = static_cast<size_t>(KeyCode::W);
  DeviceState s;
  // While the recording plays, the player's keys and motion do nothing.
  player.now.keys[w] = true;
  player.moved = {50, 0};
  replay.Poll(s, 0);
  ExpectSameDevices(s, frames[0].state, 0);
  EXPECT_EQ(player.polls, 1) << "the player's devices are read and dropped, so nothing piles up";
  // Escape ends it: the keys held then count only from their next press.
  player.now.keys[escape] = true;
  replay.HandOver();
  EXPECT_TRUE(replay.live());
  replay.Poll(s, 0);
  EXPECT_EQ(replay.played(), 1u);
  EXPECT_FALSE(s.keys[escape]);
  EXPECT_FALSE(s.keys[w]);
  EXPECT_EQ(s.mouseDelta, Vec2(0.0f));
  player.now.keys[escape] = false;
  player.moved = {3, 4};
  replay.Poll(s, 0);
  EXPECT_FALSE(s.keys[w]) << "still held since the hand-over";
  EXPECT_EQ(s.mouseDelta, Vec2(3, 4));
  player.now.keys[w] = false;
  replay.Poll(s, 0);
  player.now.keys[w] = true;
  player.now.keys[escape] = true;
  replay.Poll(s, 0);
  EXPECT_TRUE(s.keys[w]);
  EXPECT_TRUE(s.keys[escape]);
}

// A crash leaves the file as it was last flushed: every frame up to a second ago, whole, and no
// end; it reads back and replays that far.
TEST(InputRecording, AFileLeftOpenByACrashHoldsWholeFramesUpToTheLastSecond) {
  const fs::path dir = TempDir("crash");
  RecordingWriter w;
  std::string error;
  ASSERT_TRUE(w.Open((dir / "cut.nwrec").string(), {}, error)) << error;
  DeviceState s;
  for (int i = 0; i < 150; ++i) {
    s.mouseDelta = {static_cast<float>(i), 1};
    w.Frame(1.0 / 60, s, {"frame " + std::to_string(i)}, {1280, 720, false});
  }
  RecordingReader r;  // read while the writer is still open, as the crash left it
  ASSERT_TRUE(r.Load((dir / "cut.nwrec").string(), error)) << error;
  ASSERT_GE(r.frames().size(), 119u) << "two seconds of play were flushed";
  ASSERT_LE(r.frames().size(), 122u) << "the last half second was not";
  EXPECT_EQ(r.frames().back().log, std::vector<std::string>{"frame " + std::to_string(r.frames().size() - 1)});
  EXPECT_EQ(r.frames().back().state.mouseDelta, Vec2(static_cast<float>(r.frames().size() - 1), 1));
  EXPECT_TRUE(r.header().endState.empty());
}

TEST(InputRecording, StaysSmallForLongPlay) {
  // Twenty minutes at 60 frames a second of walking and looking about: the mouse moves in every
  // frame and a key changes every second.
  const fs::path dir = TempDir("size");
  std::vector<RecordedFrame> frames;
  DeviceState s;
  for (int i = 0; i < 20 * 60 * 60; ++i) {
    if (i % 60 == 0) s.keys[static_cast<size_t>(KeyCode::W)] = !s.keys[static_cast<size_t>(KeyCode::W)];
    s.mouseDelta = {static_cast<float>(i % 7) - 3, static_cast<float>(i % 5) - 2};
    s.mousePosition += s.mouseDelta;
    frames.push_back({1.0 / 60, s, {}, 0});
  }
  Write(dir / "long.nwrec", frames);
  EXPECT_LT(fs::file_size(dir / "long.nwrec"), 4u << 20);
}

TEST(InputRecording, RefusesDamagedFilesNamingTheLine) {
  const fs::path dir = TempDir("damaged");
  const std::string head = "nightwake-recording 1\nbuild b\nscene \"S\"\nseed 1\ncontent c\nframes\n";
  struct Case {
    const char* what;
    std::string text;
    const char* where;
  } cases[] = {
      {"not a recording", "hello\n", ":1:"},
      {"an unknown header line", "nightwake-recording 1\nbuild b\ncolour blue\nframes\n", ":3:"},
      {"no end to the header", "nightwake-recording 1\nbuild b\n", ":2:"},
      {"a bad seed", "nightwake-recording 1\nseed -x\nframes\n", ":2:"},
      {"a length that is no number", head + "abc k+1\n", ":7:"},
      {"a negative length", head + "-0.1\n", ":7:"},
      {"a length that is not finite", head + "nan\n", ":7:"},
      {"a repeat before any length", head + "= k+1\n", ":7:"},
      {"a key out of range", head + "0.01 k+99999\n", ":7:"},
      {"an unknown change", head + "0.01\n0.01 z12\n", ":8:"},
      {"a cut quote", head + "0.01 L\"half a line\n", ":7:"},
      {"a finger that was never down", head + "0.01 t3-\n", ":7:"},
      {"a screen of no size", head + "0.01 s0,720,0\n", ":7:"},
      {"a screen half full", head + "0.01 s640,480,2\n", ":7:"},
      {"frames after the end", head + "0.01\nend 0123\n0.01\n", ":9:"},
      {"a bad clock", "nightwake-recording 1\nclock soon\nframes\n", ":2:"},
      {"a lead-in longer than the play", "nightwake-recording 1\nlead-in 5\nframes\n0.01\n", ":4:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "bad.nwrec";
    std::ofstream(file) << c.text;
    RecordingReader r;
    std::string error;
    EXPECT_FALSE(r.Load(file.string(), error));
    EXPECT_NE(error.find(file.string() + c.where), std::string::npos) << error;
  }
  RecordingReader r;
  std::string error;
  EXPECT_FALSE(r.Load((dir / "missing.nwrec").string(), error));
  EXPECT_FALSE(r.Load(dir.string(), error)) << "a folder is no recording";
}

TEST(InputRecording, BecomesAnInputScriptThatPlaysTheSameDevices) {
  const fs::path dir = TempDir("script");
  auto frames = SampleFrames();
  // The script's commands speak of what a script can say: whole keys, named pads, a head turned
  // by angles. Keep the sample within that.
  for (RecordedFrame& f : frames) {
    f.state.joysticks.erase(std::remove(f.state.joysticks.begin(), f.state.joysticks.end(), std::string()),
                            f.state.joysticks.end());
    for (std::string& pad : f.state.joysticks) pad = pad.substr(0, pad.find(' '));
    f.state.headPosition = Vec3(0.0f);
  }
  Write(dir / "play.nwrec", frames);
  RecordingReader r;
  std::string error;
  ASSERT_TRUE(r.Load((dir / "play.nwrec").string(), error)) << error;

  ScriptedInput script;
  const std::string text = RecordingToScript(r);
  ASSERT_TRUE(script.Parse(text, "from-recording.txt", error)) << error << "\n" << text;
  DeviceState played;
  double time = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    time += frames[i].realDelta;
    played.mouseDelta = Vec2(0.0f);
    script.Poll(played, time);
    const DeviceState& want = frames[i].state;
    SCOPED_TRACE(testing::Message() << "frame " << i << "\n" << text);
    EXPECT_EQ(played.keys, want.keys);
    EXPECT_EQ(played.mouseDelta, want.mouseDelta);
    EXPECT_EQ(played.mousePosition, want.mousePosition);
    EXPECT_EQ(played.fingers, want.fingers);
    EXPECT_EQ(played.joysticks, want.joysticks);
    EXPECT_EQ(played.focused, want.focused);
    for (const auto& [name, v] : want.axes) EXPECT_EQ(played.axes[name], v) << name;
    EXPECT_GT(std::abs(glm::dot(played.headRotation, want.headRotation)), 0.99999f);
  }
}

TEST(InputRecording, ContentChecksumFollowsNamesAndBytes) {
  const fs::path dir = TempDir("content");
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "A.json") << "{ }";
  std::ofstream(dir / "B.json") << "[]";
  const std::string first = ContentChecksum(dir.string());
  EXPECT_EQ(first.size(), 16u);
  EXPECT_EQ(ContentChecksum(dir.string()), first);
  std::ofstream(dir / "B.json") << "[1]";
  const std::string changed = ContentChecksum(dir.string());
  EXPECT_NE(changed, first);
  fs::rename(dir / "B.json", dir / "C.json");
  EXPECT_NE(ContentChecksum(dir.string()), changed) << "a renamed file is a change";
}

TEST(InputRecording, DataFilesComeBackAndStayInTheirFolder) {
  const fs::path from = TempDir("data-from"), to = TempDir("data-to");
  fs::create_directories(from / "Savegame_2");
  std::ofstream(from / "Settings.nws", std::ios::binary) << std::string("\x01\x02", 2);
  std::ofstream(from / "Savegame_2" / "SaveGame.nws", std::ios::binary) << "slot";
  // Recordings made in the window and a crash's note are no data of the game's.
  fs::create_directories(from / kRecordingsFolder);
  std::ofstream(from / kRecordingsFolder / "2026-12-24_17-05-09.nwrec") << "nightwake-recording 1\n";
  std::ofstream(from / kCrashNote) << "crashed\n";
  const auto files = ReadDataFiles(from.string());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files.count("Settings.nws"), 1u);
  std::string error;
  ASSERT_TRUE(WriteDataFiles(to.string(), files, error)) << error;
  EXPECT_EQ(ReadDataFiles(to.string()), files);
  EXPECT_FALSE(WriteDataFiles(to.string(), {{"../escaped.nws", "x"}}, error));
  EXPECT_FALSE(fs::exists(to.parent_path() / "escaped.nws"));
  EXPECT_FALSE(WriteDataFiles(to.string(), {{"/tmp/absolute.nws", "x"}}, error));
}

}  // namespace
}  // namespace nw
