/*
 * Drives a drawn run frame by frame, from live input or from a recording, with the recorder around
 * both. Configure comes before the engine is made and Start after it; then each frame takes Step
 * and Pace, and Finish closes the run. replaying_ stays set once a replay is over, so whether one
 * is still going also takes replay_.playing().
 */
#include "app/PlaySession.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/SessionRecording.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace nw {

namespace {
constexpr auto kNoteShown = std::chrono::seconds(5);
constexpr auto kLeadInSlice = std::chrono::milliseconds(30);  // unseen play a frame, so the window answers
}  // namespace

std::string NewRecordingPath(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const fs::path dir = fs::path(dataDir) / kRecordingsFolder;
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path path = dir / (std::string(stamp) + ".nwrec");
  // Two recordings begun in the same second get different names: the second ends in "-2.nwrec",
  // the third in "-3.nwrec". An error from exists counts as "not there" and ends the loop.
  for (int n = 2; fs::exists(path, ec); ++n) path = dir / (std::string(stamp) + "-" + std::to_string(n) + ".nwrec");
  return path.string();
}

bool PlaySession::Configure(RuntimeOptions& ro, std::unique_ptr<InputBackend> live, std::string& error) {
  ro.input = std::move(live);
  RunOptions begins = options_;  // what the recorder starts from: the run, or the recording replayed
  int quality = quality_;
  if (!options_.replayPath.empty()) {
    if (!replay_.Read(options_.replayPath, options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir,
                      options_.scene, error))
      return false;
    const RecordingHeader& h = replay_.header();
    replaying_ = true;
    begins.scene = h.scene;
    quality = h.quality;
    // Takes the live input set above, so that the player can have the game after the replay.
    replay_.Configure(ro, std::move(ro.input));
  }
  // Must follow the replay's setup, because it wraps whatever input `ro` holds by then.
  if (!BeginRecording(begins, quality, recorder_, ro, error)) return false;
  if (recorder_.recording()) std::cerr << "nightwake: recording to " << recorder_.path() << '\n';
  return true;
}

bool PlaySession::Start(Engine& engine, std::string& error) {
  engine_ = &engine;
  recorder_.Attach(engine);
  if (replaying_) std::cerr << "nightwake: replaying " << options_.replayPath << '\n';
  bool loaded = false;
  recorder_.Listen([&] {
    loaded = replaying_ ? replay_.Start(engine, error) : StartScene(engine, options_, error);
  });
  // StartScene words its own refusals, so the prefix is added for a replay only; otherwise it
  // could appear twice.
  if (!loaded && replaying_) error = "scene refused: " + error;
  return loaded;
}

void PlaySession::OnKey(SDL_Scancode key) {
  if (key == SDL_SCANCODE_F9) {
    if (recorder_.recording()) StopRecording();
    else StartRecording(NewRecordingPath(options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir));
  } else if (key == SDL_SCANCODE_ESCAPE && replaying_ && replay_.playing()) {
    replay_.HandOver();
    Say("Replay ended at frame " + std::to_string(replay_.played()) + ": you play on");
  }
}

bool PlaySession::StartRecording(const std::string& path) {
  std::string error;
  if (!recorder_.Start(path, error)) {
    Say(error);
    return false;
  }
  std::cerr << "nightwake: recording to " << path << '\n';
  return true;
}

void PlaySession::StopRecording() {
  // Copied before Stop, so the messages don't depend on what the recorder keeps afterwards.
  const std::string path = recorder_.path();
  recorder_.Stop();
  std::cerr << "nightwake: recording saved: " << path << '\n';
  Say("Recording saved: " + path);
}

void PlaySession::Say(std::string line) {
  note_ = std::move(line);
  noteUntil_ = Clock::now() + kNoteShown;
}

void PlaySession::Step(double measured) {
  // Live frames and lead-in slices leave this at 0, which tells Pace not to wait.
  lastLength_ = 0;
  if (!replaying_ || !replay_.playing()) {
    recorder_.Step(measured);
    return;
  }
  auto replayOne = [this] {
    // Read before the step, while played() still is the index of the frame about to run. Callers
    // make sure that the replay is playing.
    const double length = replay_.frames()[replay_.played()].realDelta;
    // Compared with the state after the step, so a difference is told once, in the frame where it
    // first appears.
    const bool differed = replay_.difference().has_value();
    recorder_.Step(length, [this] { replay_.Step(); });
    if (!differed && replay_.difference()) {
      std::cerr << "nightwake: " << ReplayDifference(options_, *replay_.difference()) << '\n';
      Say("The replay differs from the recording (see the terminal)");
    }
    if (!replay_.playing() && replay_.played() == replay_.frames().size())
      Say("The recording is over: you play on");
    return length;
  };
  if (replay_.played() < replay_.header().leadIn) {
    // The time is looked at between frames, so a long frame is finished, not cut. With steps of 4
    // ms, eight start within the 30 ms, the last at 28.
    const auto until = Clock::now() + kLeadInSlice;
    while (replay_.playing() && replay_.played() < replay_.header().leadIn && Clock::now() < until) replayOne();
    return;
  }
  lastLength_ = replayOne();
}

void PlaySession::Pace(Clock::time_point frameStart) const {
  // Counts from the frame's start, so work already done is part of the length: a recorded 20 ms
  // with 12 ms spent sleeps 8 ms. A frame already over its length does not wait.
  if (lastLength_ > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(lastLength_));
}

std::vector<std::string> PlaySession::StatusLines() const {
  std::vector<std::string> lines;
  if (replaying_ && replay_.playing()) {
    // After the lead-in the count starts again from 0: with a lead-in of 300, 450 frames played
    // and 900 in the file, the line says frame 150 of 600.
    const size_t leadIn = replay_.header().leadIn, played = replay_.played();
    lines.push_back(played < leadIn ? "Replaying " + options_.replayPath + ": catching up, frame " +
                                          std::to_string(played) + " of " + std::to_string(leadIn)
                                    : "Replaying " + options_.replayPath + ": frame " + std::to_string(played - leadIn) +
                                          " of " + std::to_string(replay_.frames().size() - leadIn) +
                                          " (Escape: play on)");
  }
  if (recorder_.recording()) lines.push_back("Recording to " + recorder_.path() + " (F9 stops)");
  if (Clock::now() < noteUntil_) lines.push_back(note_);
  return lines;
}

void PlaySession::Finish() {
  // A recording already stopped with F9 needs nothing more.
  if (recorder_.recording()) StopRecording();
}

}  // namespace nw
