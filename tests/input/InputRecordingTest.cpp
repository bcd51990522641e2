// Recordings of play: what is written reads back exactly, damaged files are refused with their
// line, a recording becomes an input script that plays the same devices, and the content and
// data folder a run starts with are captured.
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
  auto frame = [&](double dt, std::vector<std::string> log = {}) {
    frames.push_back({dt, s, std::move(log), 0});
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

std::string Write(const fs::path& file, const std::vector<RecordedFrame>& frames, RecordingHeader header = {}) {
  RecordingWriter w;
  std::string error;
  EXPECT_TRUE(w.Open(file.string(), header, error)) << error;
  for (const RecordedFrame& f : frames) w.Frame(f.realDelta, f.state, f.log);
  w.Close();
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(InputRecording, ReadsBackEveryFrameExactly) {
  const fs::path dir = TempDir("roundtrip");
  RecordingHeader header;
  header.build = RecordingBuild();
  header.scene = "Level_1";
  header.seed = 7;
  header.content = "0123456789abcdef";
  header.dataFiles = {{"Settings.nws", std::string("\x00\x01\xff binary", 10)}, {"Savegame_1/Player.nws", ""}};
  const auto frames = SampleFrames();
  Write(dir / "play.nwrec", frames, header);

  RecordingReader r;
  std::string error;
  ASSERT_TRUE(r.Load((dir / "play.nwrec").string(), error)) << error;
  EXPECT_EQ(r.header().build, header.build);
  EXPECT_EQ(r.header().scene, "Level_1");
  EXPECT_EQ(r.header().seed, 7u);
  EXPECT_EQ(r.header().content, header.content);
  EXPECT_EQ(r.header().dataFiles, header.dataFiles);
  ASSERT_EQ(r.frames().size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(r.frames()[i].realDelta, frames[i].realDelta) << "frame " << i << ": lengths read back to the bit";
    EXPECT_EQ(r.frames()[i].log, frames[i].log);
    ExpectSameDevices(r.frames()[i].state, frames[i].state, i);
  }
  // Played back through the input seam, each poll gives its frame.
  ReplayInput replay(r.frames());
  for (size_t i = 0; i < frames.size(); ++i) {
    DeviceState polled;
    replay.Poll(polled, 0);
    ExpectSameDevices(polled, frames[i].state, i);
  }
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
  const auto files = ReadDataFiles(from.string());
  ASSERT_EQ(files.size(), 2u);
  std::string error;
  ASSERT_TRUE(WriteDataFiles(to.string(), files, error)) << error;
  EXPECT_EQ(ReadDataFiles(to.string()), files);
  EXPECT_FALSE(WriteDataFiles(to.string(), {{"../escaped.nws", "x"}}, error));
  EXPECT_FALSE(fs::exists(to.parent_path() / "escaped.nws"));
  EXPECT_FALSE(WriteDataFiles(to.string(), {{"/tmp/absolute.nws", "x"}}, error));
}

}  // namespace
}  // namespace nw
