#pragma once
// Playing a recording back (see engine/input/InputRecording.h): checked against this build and
// content, its data folder laid out anew, the engine made with the recorded seed and input, and
// stepped frame for frame with the recorded lengths, each frame's log compared with the recorded
// one. Headless, offscreen and in the window alike.
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputRecording.h"
#include "engine/runtime/SessionRecorder.h"

namespace nw {

class Engine;
struct RuntimeOptions;

class ReplaySession {
 public:
  ReplaySession() = default;
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // Reads `file` and checks it against this build, `contentDir` and the `scene` asked for (empty:
  // any); false with a message that names what differs or what is damaged.
  bool Read(const std::string& file, const std::string& contentDir, const std::string& scene, std::string& error);
  const RecordingReader& recording() const { return recording_; }
  const RecordingHeader& header() const { return recording_.header(); }
  const std::vector<RecordedFrame>& frames() const { return recording_.frames(); }
  // The engine's options for the replay: the recorded seed, date and time, the data folder as it
  // was when the recording began (laid out in a fresh folder, removed with the session), and the
  // input that plays the recording and then `live` (the player's, in the window).
  void Configure(RuntimeOptions& ro, std::unique_ptr<InputBackend> live = nullptr);
  // Once the engine is made with that input: holds the recorded graphics level, sets the first
  // frame's screen and loads the scene.
  bool Start(Engine& engine, std::string& error);

  // Plays the next recorded frame; false when there is none left or the player took over.
  bool Step();
  // The first frame whose log differed from the recorded one, or the final state when the
  // recording names one and the last frame is played: what was recorded and what was played.
  const std::optional<std::string>& difference() const { return difference_; }
  size_t played() const { return played_; }
  bool playing() const { return engine_ && played_ < frames().size() && !(input_ && input_->live()); }
  // Hands the game to the live input before the recording ends.
  void HandOver();

 private:
  RecordingReader recording_;
  std::string file_, contentDir_, dataDir_;
  ReplayInput* input_ = nullptr;
  Engine* engine_ = nullptr;
  std::unique_ptr<LogLines> log_;
  size_t played_ = 0;
  std::optional<std::string> difference_;
};

}  // namespace nw
