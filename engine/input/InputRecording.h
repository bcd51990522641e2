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
//   content 9f0c2a1b33d4e5f6
//   data Settings.nws 6b2f...            (hex of each file in the data folder at the start)
//   frames
//   0.016666666666666666 k+119           (real length, then the changes of that frame)
//   = d3,-1                              ("=" repeats the last length)
//   = k-119 L"Go To Stage 1"             (log lines the frame wrote)
//
// Changes: k+CODE / k-CODE a key held / let go (KeyCode numbers); aNAME=V an axis; pX,Y the
// pointer; dX,Y the mouse motion; tID=X,Y a finger / tID- lifted; hW,X,Y,Z the head's rotation;
// HX,Y,Z its position; j+NAME / j-NAME a pad plugged in / out; f0 / f1 focus. Names and log
// lines are quoted with C-style escapes.
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace nw {

struct RecordingHeader {
  std::string build;    // RecordingBuild() of the program that recorded it
  std::string scene;
  uint64_t seed = 1;
  std::string content;  // ContentChecksum() of the content folder
  std::map<std::string, std::string> dataFiles;  // path in the data folder -> bytes
};

// What a recording must match to be replayed: the program's version and the recording format.
std::string RecordingBuild();
// A checksum of every regular file below `dir` (names and bytes), as 16 hex digits.
std::string ContentChecksum(const std::string& dir);
// The regular files below `dir`, by path relative to it, with their bytes.
std::map<std::string, std::string> ReadDataFiles(const std::string& dir);
// Writes them below `dir`; false with `error` naming the file that could not be written.
bool WriteDataFiles(const std::string& dir, const std::map<std::string, std::string>& files,
                    std::string& error);

// Wraps the real backend and keeps what it reported this frame.
class RecordingInput : public InputBackend {
 public:
  explicit RecordingInput(std::unique_ptr<InputBackend> inner) : inner_(std::move(inner)) {}
  void Poll(DeviceState& state, double realTime) override;
  void Attach(Input& input) override {
    if (inner_) inner_->Attach(input);
  }
  const DeviceState& polled() const { return polled_; }

 private:
  std::unique_ptr<InputBackend> inner_;
  DeviceState polled_;
};

class RecordingWriter {
 public:
  bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
  // One frame: its real length, what the devices reported in it and the log lines it wrote.
  void Frame(double realDelta, const DeviceState& polled, const std::vector<std::string>& log);
  void Close();
  const std::string& path() const { return path_; }
  size_t frames() const { return frames_; }

 private:
  std::ofstream out_;
  std::string path_;
  DeviceState last_;
  double lastDelta_ = -1;
  double sinceFlush_ = 0;
  size_t frames_ = 0;
};

struct RecordedFrame {
  double realDelta = 0;
  DeviceState state;              // what the devices held in this frame
  std::vector<std::string> log;   // the lines the frame wrote when it was recorded
  int line = 0;                   // where it stands in the file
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

// Feeds the recorded device states back, one frame each poll.
class ReplayInput : public InputBackend {
 public:
  explicit ReplayInput(const std::vector<RecordedFrame>& frames) : frames_(frames) {}
  void Poll(DeviceState& state, double realTime) override;

 private:
  const std::vector<RecordedFrame>& frames_;
  size_t next_ = 0;
};

// The recording as an input script of the runner's format (times in real seconds from the
// start), for editing.
std::string RecordingToScript(const RecordingReader& recording);

}  // namespace nw
