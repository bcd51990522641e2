#pragma once
// Recordings of play: what the game read each frame (the frame's real length and every change of
// the devices: keys, axes, the mouse, fingers, the headset pose, pads, focus) and the log lines
// it wrote, behind a header naming the build, the scene, the seed, the content and the data
// folder the run started with. Played back frame for frame with the recorded lengths, a
// recording takes the game down the same path: the same log, the same final state.
//
// The file is text, one frame a line, written as the game goes and flushed every second of play
// so a crash keeps what came before it:
//
//   nightwake-recording 1
//   build nightwake 0.1 recording 1
//   scene Level_1
//   seed 7
//   clock 1798214155                     (the local date and time the run began at)
//   content 9f0c2a1b33d4e5f6
//   quality 2                            (the graphics level the run held, when it held one)
//   lead-in 1200                         (frames played before the recording was started)
//   data Settings.nws 6b2f...            (hex of each file in the data folder at the start)
//   frames
//   0.016666666666666666 s1280,720,0 k+119  (real length, then the changes of that frame)
//   = d3,-1                              ("=" repeats the last length)
//   = k-119 L"Go To Stage 1"             (log lines the frame wrote)
//   end 4be1c0a2d9e8f713                 (the checksum of the final state, when it ended well)
//
// Changes: k+CODE / k-CODE a key held / let go (KeyCode numbers); aNAME=V an axis; pX,Y the
// pointer; dX,Y the mouse motion; tID=X,Y a finger / tID- lifted; hW,X,Y,Z the head's rotation;
// HX,Y,Z its position; J"NAME",... the pads plugged in; f0 / f1 focus; sW,H,F the screen's size
// and full-screen flag. Names and log lines are quoted with C-style escapes.
//
// A recording started in the middle of a session (F9 in the window) still holds the whole
// session from its start, since only that takes the game to the same moment; the lead-in says
// where the recording proper begins.
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace nw {

struct RecordingHeader {
  std::string build;    // RecordingBuild() of the program that recorded it
  std::string scene;
  uint64_t seed = 1;
  int64_t clock = 0;    // the local date and time the run started at (Engine::wallClock()), 0 if unknown
  std::string content;  // ContentChecksum() of the content folder
  int quality = -1;     // the graphics level the run held (--quality), or -1
  size_t leadIn = 0;    // frames before the recording was started
  std::map<std::string, std::string> dataFiles;  // path in the data folder -> bytes
  std::string endState;  // the final state's checksum, when the recording was closed with one
};

// The screen the game drew to in a frame: the window's size and whether it filled the display.
// A width of 0 is a screen nobody recorded.
struct ScreenState {
  int width = 0, height = 0;
  bool fullScreen = false;
  bool operator==(const ScreenState&) const = default;
};

// What a recording must match to be replayed: the program's version and the recording format.
std::string RecordingBuild();
// A checksum of `text`, as 16 hex digits.
std::string TextChecksum(std::string_view text);
// A checksum of every regular file below `dir` (names and bytes), as 16 hex digits.
std::string ContentChecksum(const std::string& dir);
// The regular files below `dir`, by path relative to it, with their bytes; the recordings and
// the crash note kept there are not the game's data and stay out.
std::map<std::string, std::string> ReadDataFiles(const std::string& dir);
// Writes them below `dir`; false with `error` naming the file that could not be written.
bool WriteDataFiles(const std::string& dir, const std::map<std::string, std::string>& files,
                    std::string& error);

// The folder below the data folder that recordings made in the window go to, and the note a
// crash leaves in the data folder.
inline constexpr const char* kRecordingsFolder = "Recordings";
inline constexpr const char* kCrashNote = "Crash.txt";

// Wraps the real backend and keeps what it reported this frame, and the screen as the frame
// began (from `screen`, when given).
class RecordingInput : public InputBackend {
 public:
  explicit RecordingInput(std::unique_ptr<InputBackend> inner, std::function<ScreenState()> screen = {})
      : inner_(std::move(inner)), screen_(std::move(screen)) {}
  void Poll(DeviceState& state, double realTime) override;
  void Attach(Input& input) override {
    if (inner_) inner_->Attach(input);
  }
  const DeviceState& polled() const { return polled_; }
  const ScreenState& screen() const { return polledScreen_; }

 private:
  std::unique_ptr<InputBackend> inner_;
  std::function<ScreenState()> screen_;
  DeviceState polled_;
  ScreenState polledScreen_;
};

// Writes frames to a file as they come, whole lines once a second of play, so that a crash keeps
// all but the last second. With `keepSession`, every frame is also kept in memory, so that a file
// opened later still holds the session from its start.
class RecordingWriter {
 public:
  explicit RecordingWriter(bool keepSession = false) : keepSession_(keepSession) {}
  // Opens `path` with `header`; the frames kept so far follow the header as its lead-in.
  bool Open(const std::string& path, RecordingHeader header, std::string& error);
  // One frame: its real length, what the devices reported in it, the log lines it wrote and the
  // screen it began with.
  void Frame(double realDelta, const DeviceState& polled, const std::vector<std::string>& log,
             const ScreenState& screen = {});
  // Closes the file, naming the final state's checksum when there is one.
  void Close(const std::string& endState = "");
  bool open() const { return out_.is_open(); }
  bool keepsSession() const { return keepSession_; }
  const std::string& path() const { return path_; }
  size_t frames() const { return frames_; }

 private:
  void Flush();

  bool keepSession_;
  std::string session_;  // every frame line so far, when kept
  std::string pending_;  // frame lines not yet written to the file
  std::ofstream out_;
  std::string path_;
  DeviceState last_;
  ScreenState lastScreen_;
  double lastDelta_ = -1;
  double sinceFlush_ = 0;
  size_t frames_ = 0;
};

struct RecordedFrame {
  double realDelta = 0;
  DeviceState state;              // what the devices held in this frame
  std::vector<std::string> log;   // the lines the frame wrote when it was recorded
  int line = 0;                   // where it stands in the file
  ScreenState screen;             // the screen as the frame began
};

class RecordingReader {
 public:
  // Reads the whole recording; false with `error` naming the file and line of a damaged one.
  bool Load(const std::string& path, std::string& error);
  const RecordingHeader& header() const { return header_; }
  const std::vector<RecordedFrame>& frames() const { return frames_; }

 private:
  RecordingHeader header_;
  std::vector<RecordedFrame> frames_;
};

// Feeds the recorded device states back, one frame each poll, and sets the recorded screen
// through `screen` (when given). After the last frame, or once handed over, the `live` backend
// (when there is one) takes over; keys it holds as it takes over count only from their next press,
// so the key that ended the replay does nothing in the game.
class ReplayInput : public InputBackend {
 public:
  explicit ReplayInput(const std::vector<RecordedFrame>& frames, std::function<void(const ScreenState&)> screen = {},
                       std::unique_ptr<InputBackend> live = nullptr)
      : frames_(frames), screen_(std::move(screen)), live_(std::move(live)) {}
  void Poll(DeviceState& state, double realTime) override;
  void HandOver() { handedOver_ = true; }
  // Frames played back so far.
  size_t played() const { return next_; }
  bool live() const { return handedOver_ || next_ >= frames_.size(); }

 private:
  const std::vector<RecordedFrame>& frames_;
  std::function<void(const ScreenState&)> screen_;
  std::unique_ptr<InputBackend> live_;
  size_t next_ = 0;
  bool handedOver_ = false;
  bool tookOver_ = false;
  std::vector<size_t> ignored_;  // keys held as the live backend took over, until let go
};

// The recording as an input script of the runner's format (times in real seconds from the
// start), for editing.
std::string RecordingToScript(const RecordingReader& recording);

}  // namespace nw
