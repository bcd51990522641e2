#pragma once
// Recording a run and playing a recording back (see engine/input/InputRecording.h for the file).
#include <memory>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/input/InputRecording.h"

namespace nw {

// The log lines written since the last Take().
class LogLines {
 public:
  LogLines();
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  std::vector<std::string> Take();

 private:
  int sink_;
  std::vector<std::string> lines_;
};

// A recording being made of a run: it wraps the run's input and writes a frame after each step.
class SessionRecorder {
 public:
  // Opens `path` for a run of `scene`, taking the data folder as it stands before the run.
  bool Start(const std::string& path, const std::string& scene, uint64_t seed,
             const std::string& contentDir, const std::string& dataDir, std::string& error);
  bool recording() const { return input_ != nullptr; }
  const std::string& path() const { return writer_.path(); }
  std::unique_ptr<InputBackend> Wrap(std::unique_ptr<InputBackend> inner);
  // After each step, with the real length the step was given.
  void Frame(double realDelta);
  void Stop();

 private:
  RecordingWriter writer_;
  RecordingInput* input_ = nullptr;
  std::unique_ptr<LogLines> log_;
};

// A recording ready to play: read, checked against this build and content, its data folder laid
// out anew in a folder of its own (removed again when the plan goes).
class ReplayPlan {
 public:
  ~ReplayPlan();
  // False with a message that names what differs or what is damaged.
  bool Prepare(const std::string& file, const std::string& contentDir, std::string& error);
  const RecordingReader& recording() const { return recording_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  RecordingReader recording_;
  std::string dataDir_;
};

// --replay FILE headless: plays the recording frame for frame; with --replay-check, exits 1 at the
// first frame whose log differs from the recorded one. --to-script OUT writes the input script.
int RunReplay(const RunOptions& options);

}  // namespace nw
