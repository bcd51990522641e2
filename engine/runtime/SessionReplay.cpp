/*
 * Replays a recording in an engine of its own and keeps the first difference found. Read() checks
 * the file and lays out the data folder, Configure() puts the input and options together, Start()
 * takes the engine made from them and loads the scene, and Step() plays one frame at a time. The
 * session owns the folder and the log but merely points to the engine and the input, which must
 * outlive its steps.
 */
#include "engine/runtime/SessionReplay.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/CrashReport.h"
#include "engine/runtime/Runtime.h"

namespace nw {

namespace fs = std::filesystem;

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  if (lines.empty()) return "(nothing)";
  std::string out;
  for (const std::string& l : lines) out += "\n    " + l;
  return out;
}

}  // namespace

// dataDir_ is empty until Read() has made the folder, so a recording refused earlier removes
// nothing. The error code keeps a failed removal from throwing out of the destructor.
ReplaySession::~ReplaySession() {
  crash::SetReplaying("");
  std::error_code ec;
  if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

bool ReplaySession::Read(const std::string& file, const std::string& contentDir, const std::string& scene,
                         std::string& error) {
  if (!recording_.Load(file, error)) return false;
  file_ = file;
  contentDir_ = contentDir;
  const RecordingHeader& h = recording_.header();
  // The checks run before any folder is made, and the first mismatch decides the message.
  if (h.build != RecordingBuild()) {
    error = file + ": recorded by \"" + h.build + "\", this is \"" + RecordingBuild() + "\"";
    return false;
  }
  if (const std::string now = ContentChecksum(contentDir); h.content != now) {
    error = file + ": recorded with other content (checksum " + h.content + "; " + contentDir + " is now " + now +
            "); record it again";
    return false;
  }
  if (!scene.empty() && scene != h.scene) {
    error = file + ": records the scene " + h.scene + ", not " + scene;
    return false;
  }
  static std::atomic<int> sessions{0};
  std::error_code ec;
  // The process id and a counter keep sessions apart: the second one in process 4120 gets a name
  // ending in "4120-1". A folder left under the same name is cleared first.
  const fs::path dir = fs::temp_directory_path(ec) / ("nightwake-replay-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(sessions++));
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make a data folder for the replay: " + dir.string();
    return false;
  }
  // Set before the files are written, so that the destructor also removes a folder filled halfway.
  dataDir_ = dir.string();
  return WriteDataFiles(dataDir_, h.dataFiles, error);
}

void ReplaySession::Configure(RuntimeOptions& ro, std::unique_ptr<InputBackend> live) {
  ro.contentDir = contentDir_;
  ro.dataDir = dataDir_;
  ro.seed = header().seed;
  ro.wallClock = header().clock;
  // The input exists before the engine does, hence the check of engine_ inside the callback.
  auto input = std::make_unique<ReplayInput>(
      frames(), [this](const ScreenState& s) { if (engine_) ApplyScreen(*engine_, s); }, std::move(live));
  input_ = input.get();
  ro.input = std::move(input);
  // The log from here on is the replay's, the scene's loading included, as it was recorded.
  log_ = std::make_unique<LogLines>(RunPlaces(contentDir_, dataDir_));
}

bool ReplaySession::Start(Engine& engine, std::string& error) {
  engine_ = &engine;
  crash::SetReplaying(file_);
  if (header().quality >= 0)
    if (RenderWorld* world = RenderWorld::Of(engine)) world->quality().HoldLevel(header().quality);
  // The scene loaded into the screen the first frame saw (the window's, as it had opened).
  if (!frames().empty()) ApplyScreen(engine, frames().front().screen);
  bool loaded = false;
  // Lines logged while loading stay in log_ until the first Step() takes them, so they are
  // compared with the first frame's log.
  log_->Listen([&] { loaded = engine.scenes().LoadSceneNow(header().scene, &error); });
  return loaded;
}

bool ReplaySession::Step() {
  if (!playing()) return false;
  const RecordedFrame& f = frames()[played_];
  log_->Listen([&] { engine_->Step(f.realDelta); });
  // Counted before the comparison, so messages number frames from 1.
  ++played_;
  const std::vector<std::string> got = log_->Take();
  if (!difference_ && got != f.log)
    difference_ = "at frame " + std::to_string(played_) + " (line " + std::to_string(f.line) + "): recorded" +
                  Lines(f.log) + "\n  replayed" + Lines(got);
  // The state is dumped and compared once, after the last frame, and just when no log differed
  // before.
  if (!difference_ && played_ == frames().size() && !header().endState.empty())
    if (const std::string now = StateChecksum(*engine_); now != header().endState)
      difference_ = "in the final state (recorded " + header().endState + ", replayed " + now + ")";
  return playing();
}

// Once the input is live, playing() turns false and Step() plays no further recorded frames.
void ReplaySession::HandOver() {
  if (input_) input_->HandOver();
}

}  // namespace nw
