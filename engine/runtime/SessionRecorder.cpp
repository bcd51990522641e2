/*
 * Records a session by wrapping its input, running each frame under a log listener and passing the
 * frame's length, input, log lines and screen to the writer. Begin() and Wrap() come before the
 * engine is made, Attach() after it, and then Step() runs once a frame. The checksum and screen
 * helpers serve the replay too, so both sides measure the state in the same way.
 */
#include "engine/runtime/SessionRecorder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/CrashReport.h"
#include "engine/runtime/Runtime.h"

namespace nw {

// The sink captures `this`, so the object must stay in place until the destructor removes the
// sink.
LogLines::LogLines(std::vector<std::pair<std::string, std::string>> places)
    : sink_(Log::AddSink([this](const LogEntry& e) {
        if (listening_) lines_.push_back(e.text);
      })),
      places_(std::move(places)) {
  // The longest first, so that a folder inside another is named as itself.
  std::sort(places_.begin(), places_.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
  // An empty path would match at every position, and the replacing in Take() would never end.
  std::erase_if(places_, [](auto& p) { return p.first.empty(); });
}

LogLines::~LogLines() { Log::RemoveSink(sink_); }

std::vector<std::string> LogLines::Take() {
  // The exchange leaves an empty list for the next frame. With /a as <content> and /a/b as <data>,
  // "/a/b/x" becomes "<data>/x"; the search resumes after the inserted name, so a name is not
  // replaced again.
  std::vector<std::string> lines = std::exchange(lines_, {});
  for (std::string& line : lines)
    for (const auto& [path, name] : places_)
      for (size_t at = line.find(path); at != std::string::npos; at = line.find(path, at + name.size()))
        line.replace(at, path.size(), name);
  return lines;
}

void LogLines::Listen(const std::function<void()>& work) {
  listening_ = true;
  work();
  listening_ = false;
}

std::vector<std::pair<std::string, std::string>> RunPlaces(const std::string& contentDir, const std::string& dataDir) {
  return {{contentDir, "<content>"}, {dataDir, "<data>"}};
}

std::string StateChecksum(Engine& engine) {
  Json state = SceneLoader::DumpScene(engine.scene());
  state["scene"] = engine.scenes().activeSceneName();
  state["time"] = engine.time().time;
  state["frames"] = engine.time().frameCount;
  return TextChecksum(state.dump());
}

ScreenState ScreenOf(Engine& engine) {
  const RenderWorld* world = RenderWorld::Of(engine);
  if (!world) return {};
  return {world->screen().width(), world->screen().height(), world->screen().fullScreen()};
}

void ApplyScreen(Engine& engine, const ScreenState& screen) {
  RenderWorld* world = RenderWorld::Of(engine);
  // A screen without a width, or one already in place, is left alone, so SetResolution() runs just
  // for a real change.
  if (!world || screen.width <= 0 || screen == ScreenOf(engine)) return;
  world->screen().SetResolution(screen.width, screen.height, screen.fullScreen);
}

SessionRecorder::~SessionRecorder() {
  if (!writer_.open()) return;
  writer_.Close();  // the engine may be gone: no checksum of its state
  crash::SetRecording("");
}

void SessionRecorder::Begin(const std::string& scene, RuntimeOptions& ro, int quality) {
  const std::string contentDir = ro.contentDir.empty() ? DefaultContentDir() : ro.contentDir;
  const std::string dataDir = ro.dataDir.empty() ? DefaultDataDir() : ro.dataDir;
  // Written back into `ro`, so that the header and the engine start from the same moment.
  if (ro.wallClock == 0) ro.wallClock = LocalClockNow();
  header_.build = RecordingBuild();
  header_.scene = scene;
  header_.seed = ro.seed;
  header_.clock = ro.wallClock;
  header_.content = ContentChecksum(contentDir);
  header_.quality = quality;
  header_.dataFiles = ReadDataFiles(dataDir);
  log_ = std::make_unique<LogLines>(RunPlaces(contentDir, dataDir));
}

std::unique_ptr<InputBackend> SessionRecorder::Wrap(std::unique_ptr<InputBackend> inner) {
  // The lambda looks at engine_ when it is called, because Attach() comes later. The caller owns
  // the wrapper; input_ merely points to it, so the wrapper must outlive the steps.
  auto wrapped = std::make_unique<RecordingInput>(std::move(inner),
                                                  [this] { return engine_ ? ScreenOf(*engine_) : ScreenState{}; });
  input_ = wrapped.get();
  return wrapped;
}

bool SessionRecorder::Start(const std::string& path, std::string& error) {
  if (!writer_.Open(path, header_, error)) return false;
  crash::SetRecording(path);
  return true;
}

void SessionRecorder::Stop() {
  if (!writer_.open()) return;
  // Without an engine or a recorded frame there is no state to vouch for, and the checksum is left
  // empty.
  writer_.Close(engine_ && writer_.frames() > 0 ? StateChecksum(*engine_) : "");
  crash::SetRecording("");
}

void SessionRecorder::Listen(const std::function<void()>& work) { log_ ? log_->Listen(work) : work(); }

void SessionRecorder::Step(double realDelta, const std::function<void()>& step) {
  auto work = [&] { step ? step() : engine_->Step(realDelta); };
  if (!input_ || !log_) return work();
  // The frame runs first: the input it polled, the lines it logged and the screen it saw exist
  // only afterwards. Without Begin() or Wrap() the step still runs, but unrecorded.
  log_->Listen(work);
  writer_.Frame(realDelta, input_->polled(), log_->Take(), input_->screen());
}

}  // namespace nw
