#include "app/SessionRecording.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace nw {

namespace fs = std::filesystem;

LogLines::LogLines() : sink_(Log::AddSink([this](const LogEntry& e) { lines_.push_back(e.text); })) {}

LogLines::~LogLines() { Log::RemoveSink(sink_); }

std::vector<std::string> LogLines::Take() { return std::exchange(lines_, {}); }

bool SessionRecorder::Start(const std::string& path, const std::string& scene, uint64_t seed,
                            const std::string& contentDir, const std::string& dataDir, std::string& error) {
  RecordingHeader header;
  header.build = RecordingBuild();
  header.scene = scene;
  header.seed = seed;
  header.content = ContentChecksum(contentDir);
  header.dataFiles = ReadDataFiles(dataDir);
  if (!writer_.Open(path, header, error)) return false;
  log_ = std::make_unique<LogLines>();
  return true;
}

std::unique_ptr<InputBackend> SessionRecorder::Wrap(std::unique_ptr<InputBackend> inner) {
  auto wrapped = std::make_unique<RecordingInput>(std::move(inner));
  input_ = wrapped.get();
  return wrapped;
}

void SessionRecorder::Frame(double realDelta) {
  if (input_ && log_) writer_.Frame(realDelta, input_->polled(), log_->Take());
}

void SessionRecorder::Stop() {
  writer_.Close();
  log_.reset();
  input_ = nullptr;
}

ReplayPlan::~ReplayPlan() {
  std::error_code ec;
  if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

bool ReplayPlan::Prepare(const std::string& file, const std::string& contentDir, std::string& error) {
  if (!recording_.Load(file, error)) return false;
  const RecordingHeader& h = recording_.header();
  if (h.build != RecordingBuild()) {
    error = file + ": recorded by \"" + h.build + "\", this is \"" + RecordingBuild() + "\"";
    return false;
  }
  if (const std::string now = ContentChecksum(contentDir); h.content != now) {
    error = file + ": recorded with other content (checksum " + h.content + "; " + contentDir +
            " is now " + now + "); record it again";
    return false;
  }
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec) / ("nightwake-replay-" + std::to_string(::getpid()));
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make a data folder for the replay: " + dir.string();
    return false;
  }
  dataDir_ = dir.string();
  return WriteDataFiles(dataDir_, h.dataFiles, error);
}

namespace {

int Fail(const std::string& message, int code = 2) {
  std::cerr << "nightwake: " << message << '\n';
  return code;
}

std::string Lines(const std::vector<std::string>& lines) {
  if (lines.empty()) return "(nothing)";
  std::string out;
  for (const std::string& l : lines) out += "\n    " + l;
  return out;
}

}  // namespace

int RunReplay(const RunOptions& o) {
  const std::string content = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
  ReplayPlan plan;
  std::string error;
  if (!plan.Prepare(o.replayPath, content, error)) return Fail(error);
  const RecordingHeader& header = plan.recording().header();
  if (!o.toScriptPath.empty()) {
    std::ofstream out(o.toScriptPath);
    if (!(out << RecordingToScript(plan.recording()))) return Fail("cannot write " + o.toScriptPath);
    return 0;
  }
  if (!o.scene.empty() && o.scene != header.scene)
    return Fail(o.replayPath + ": records the scene " + header.scene + ", not " + o.scene);

  LogToStdout log;
  LogLines lines;
  RuntimeOptions ro;
  ro.contentDir = content;
  ro.dataDir = plan.dataDir();
  ro.seed = header.seed;
  ro.input = std::make_unique<ReplayInput>(plan.recording().frames());
  auto engine = CreateEngine(std::move(ro));
  if (!engine->scenes().LoadSceneNow(header.scene, &error)) return Fail("scene refused: " + error);

  const auto& frames = plan.recording().frames();
  for (size_t i = 0; i < frames.size(); ++i) {
    engine->Step(frames[i].realDelta);
    const std::vector<std::string> got = lines.Take();
    if (o.replayCheck && got != frames[i].log) {
      std::cout.flush();
      return Fail("the replay differs from " + o.replayPath + " at frame " + std::to_string(i + 1) + " (line " +
                      std::to_string(frames[i].line) + "): recorded" + Lines(frames[i].log) + "\n  replayed" +
                      Lines(got),
                  1);
    }
  }
  engine->SendApplicationQuit();
  if (!o.dumpPath.empty() && !WriteDump(*engine, o.dumpPath, error)) return Fail(error);
  return 0;
}

}  // namespace nw
