#pragma once
// Recording and replaying in a run that draws, in the window or offscreen. The session is kept as
// it goes, so that F9 in the window can start a recording at any moment (it holds the session from
// its start, the part before F9 as its lead-in) and stop it again; --record FILE records from the
// first frame. With --replay FILE the lead-in plays unseen, then the recording frame for frame
// with the recorded lengths, the player's input ignored; Escape, or the recording's end, hands the
// game to the player where the replay left it. Lines on the window's overlay say what goes on.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/runtime/SessionRecorder.h"
#include "engine/runtime/SessionReplay.h"

namespace nw {

class Engine;
struct RuntimeOptions;

class PlaySession {
 public:
  PlaySession(const RunOptions& options, int quality) : options_(options), quality_(quality) {}
  // Fills in the engine's options: the recorded seed and data folder for a replay, and the input
  // (the replay, then `live`) wrapped for recording. False with a message when the recording to
  // replay is refused or --record's file cannot be written.
  bool Configure(RuntimeOptions& ro, std::unique_ptr<InputBackend> live, std::string& error);
  // Loads the scene, once the engine is made.
  bool Start(Engine& engine, std::string& error);
  // F9 starts or stops a recording; Escape ends a replay.
  void OnKey(SDL_Scancode key);
  // One frame: a replay steps with the recorded length (and plays the lead-in unseen, a slice of
  // it a frame); live play with `measured`. The frame is recorded.
  void Step(double measured);
  // Whether the recording is still being played back.
  bool replaying() const { return replaying_ && replay_.playing(); }
  // A replayed frame lasts at least its recorded length.
  void Pace(std::chrono::steady_clock::time_point frameStart) const;
  // The overlay's lines about recording and replaying; none when there is nothing to say.
  std::vector<std::string> StatusLines() const;
  // Closes a recording still running, naming the final state.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  bool StartRecording(const std::string& path);
  void StopRecording();
  void Say(std::string line);

  const RunOptions& options_;
  int quality_;
  Engine* engine_ = nullptr;
  ReplaySession replay_;
  bool replaying_ = false;
  SessionRecorder recorder_{true};
  double lastLength_ = 0;  // the recorded length of the frame just shown, 0 when live
  std::string note_;  // the last thing that happened, shown for a few seconds
  Clock::time_point noteUntil_{};
};

// A new file in the data folder's recordings, named by the date and time:
// Recordings/2026-12-24_17-05-09.nwrec
std::string NewRecordingPath(const std::string& dataDir);

}  // namespace nw
