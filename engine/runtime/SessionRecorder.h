#pragma once
// Recording a session of the game as it is played, headless, offscreen or in the window: what the
// game read each frame (its real length, the devices, the screen) and the log it wrote, into a
// recording (see engine/input/InputRecording.h) that replays the same session exactly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputRecording.h"

namespace nw {

class Engine;
struct RuntimeOptions;

// The log lines the game wrote while listening (in its frames and loading its scene: not what
// the window, the sound device or the pads say around them, which a headless replay never
// writes), since the last Take(). The folders a run was given (`places`: a path and the name that
// stands for it) are written by name, so that a recording made in one checkout replays in
// another: "Content : <content>".
class LogLines {
 public:
  explicit LogLines(std::vector<std::pair<std::string, std::string>> places = {});
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  std::vector<std::string> Take();
  // Listens while `work` runs.
  void Listen(const std::function<void()>& work);

 private:
  int sink_;
  bool listening_ = false;
  std::vector<std::pair<std::string, std::string>> places_;
  std::vector<std::string> lines_;
};

// The places of a run's content and data folders, for LogLines.
std::vector<std::pair<std::string, std::string>> RunPlaces(const std::string& contentDir, const std::string& dataDir);

// A checksum of the game's state: every object of the scene, the scene's name, the time and the
// frame count, as the dump (--dump) writes them.
std::string StateChecksum(Engine& engine);

// The screen the engine draws to, as a recording keeps it.
ScreenState ScreenOf(Engine& engine);
// Sets the engine's screen as a recording says.
void ApplyScreen(Engine& engine, const ScreenState& screen);

class SessionRecorder {
 public:
  // With `keepSession` every frame is kept, so that Start() at any moment writes a recording that
  // replays from the session's start (the window's F9); otherwise Start() comes before the first
  // frame.
  explicit SessionRecorder(bool keepSession = false) : writer_(keepSession) {}
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // What the session starts from, taken before the engine is made with `ro`: the scene, the
  // seed, the date and time, the content, the data folder as it stands now, the graphics level
  // held (-1: none). Fixes the start's date and time in `ro` when it is left to the clock.
  void Begin(const std::string& scene, RuntimeOptions& ro, int quality = -1);
  // Wraps the session's input (before the engine is made); Attach() then gives the engine.
  std::unique_ptr<InputBackend> Wrap(std::unique_ptr<InputBackend> inner);
  void Attach(Engine& engine) { engine_ = &engine; }

  bool Start(const std::string& path, std::string& error);
  // Closes the file with the checksum of the state the last frame left.
  void Stop();
  bool recording() const { return writer_.open(); }
  bool keepsSession() const { return writer_.keepsSession(); }
  const std::string& path() const { return writer_.path(); }
  // Runs `work` as the game's (loading its scene): what it logs goes into the next frame.
  void Listen(const std::function<void()>& work);
  // Steps the attached engine a frame of `realDelta` (through `step` instead, when given: a
  // replay's) and records the frame.
  void Step(double realDelta, const std::function<void()>& step = {});

 private:
  RecordingHeader header_;
  RecordingWriter writer_;
  RecordingInput* input_ = nullptr;
  Engine* engine_ = nullptr;
  std::unique_ptr<LogLines> log_;
};

}  // namespace nw
