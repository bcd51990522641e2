/*
 * Holds the steps that runs share, such as loading a checked scene and setting up the recorder,
 * and two runs without a window. RunCheck prints every finding of the scene checks; RunHeadless
 * steps the scene with a fixed length and can write a dump. Their results are exit codes: 2 means
 * that the run could not be set up or its dump not written. A 1 means a refused scene in RunCheck
 * but a failed input script in RunHeadless, where a refused scene gives 2.
 */
#include "app/Runner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneChecks.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SessionRecorder.h"

namespace nw {

std::unique_ptr<ScriptedInput> LoadInputScript(const std::string& path, std::string& error) {
  auto script = std::make_unique<ScriptedInput>();
  if (!script->LoadFile(path, error)) return nullptr;
  return script;
}

// Without a script there is no failure. `ended` finishes the script before asking, so it is passed
// once the last frame has run.
std::string ScriptFailure(ScriptedInput* script, bool ended) {
  if (!script) return "";
  if (ended) script->Finish();
  return script->failure();
}

bool WriteDump(Engine& engine, const std::string& path, std::string& error) {
  Json dump = SceneLoader::DumpScene(engine.scene());
  dump["scene"] = engine.scenes().activeSceneName();
  dump["time"] = engine.time().time;
  dump["frames"] = engine.time().frameCount;
  std::ofstream out(path);
  if (out) out << dump.dump(2) << '\n';
  if (!out) error = "cannot write " + path;
  return static_cast<bool>(out);
}

bool BeginRecording(const RunOptions& o, int quality, SessionRecorder& recorder, RuntimeOptions& ro,
                    std::string& error) {
  // Without a file to write, a recorder that does not keep the session leaves the input unwrapped.
  // One that does goes on, so that a recording can be started later.
  if (o.recordPath.empty() && !recorder.keepsSession()) return true;
  recorder.Begin(o.scene, ro, quality);
  ro.input = recorder.Wrap(std::move(ro.input));
  return o.recordPath.empty() || recorder.Start(o.recordPath, error);
}

LogToStdout::LogToStdout(bool withContext)
    : sink_(Log::AddSink([withContext](const LogEntry& e) {
        if (withContext && !e.context.empty()) std::cout << '[' << e.context << "] ";
        std::cout << e.text << '\n';
      })) {}

bool StartScene(Engine& engine, const RunOptions& o, std::string& error) {
  // Prepare must come before the scene loads and Apply after it. A failure in Apply keeps its own
  // message, without the "scene refused" prefix.
  level_launch::Prepare(engine, o.launch);
  if (!LoadCheckedScene(engine, o.scene, error)) {
    error = "scene refused: " + error;
    return false;
  }
  return level_launch::Apply(engine, o.launch, error);
}

LogToStdout::~LogToStdout() {
  std::cout.flush();
  Log::RemoveSink(sink_);
}

// Warnings go to the terminal and do not stop the run. The first refusal becomes the error and the
// others are only counted: three refusals give the first one's text and "(and 2 more: ...)".
bool LoadCheckedScene(Engine& engine, const std::string& scene, std::string& error) {
  if (!engine.scenes().LoadSceneNow(scene, &error)) return false;
  const CheckReport report = RunSceneChecks(engine.scene());
  size_t refusals = 0;
  for (const CheckFinding& f : report.findings()) {
    if (!f.refusal) std::cerr << "nightwake: " << f.Line(scene + ".json") << '\n';
    else if (refusals++ == 0) error = f.Text(scene + ".json");
  }
  if (refusals > 1)
    error += " (and " + std::to_string(refusals - 1) + " more: nightwake --check --scene " + scene + " lists them)";
  return refusals == 0;
}

int RunCheck(const RunOptions& o) {
  // Loading a scene may read and write settings: without --data-dir a fresh folder takes them.
  namespace fs = std::filesystem;
  std::string dataDir = o.dataDir;
  if (dataDir.empty()) {
    std::string made = (fs::temp_directory_path() / "nightwake-check-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, and `made` holds the real
    // folder name afterwards.
    if (!::mkdtemp(made.data())) {
      std::cerr << "nightwake: cannot make a folder for the check's settings\n";
      return 2;
    }
    dataDir = made;
  }
  int code = 0;
  {
    // The engine lives in this inner block, so it is gone before its data folder is removed below.
    RuntimeOptions ro;
    ro.contentDir = o.contentDir;
    ro.dataDir = dataDir;
    auto engine = CreateEngine(std::move(ro));
    std::string error;
    // Loads without LoadCheckedScene, which would keep only the first refusal's text; here each
    // finding is printed.
    if (!engine->scenes().LoadSceneNow(o.scene, &error)) {
      std::cout << "refused: " << EscapeControls(error) << '\n';
      code = 1;
    } else {
      const CheckReport report = RunSceneChecks(engine->scene());
      size_t refusals = 0;
      for (const CheckFinding& f : report.findings()) {
        std::cout << f.Line(o.scene + ".json") << '\n';
        refusals += f.refusal ? 1 : 0;
      }
      const size_t warnings = report.findings().size() - refusals;
      std::cout << o.scene << ": " << refusals << (refusals == 1 ? " refusal, " : " refusals, ") << warnings
                << (warnings == 1 ? " warning" : " warnings") << '\n';
      code = refusals ? 1 : 0;
    }
  }
  std::error_code ec;
  // Only the folder made here is removed, never one the caller named. A failed removal does not
  // change the result.
  if (o.dataDir.empty()) fs::remove_all(dataDir, ec);
  return code;
}

int RunHeadless(const RunOptions& o) {
  LogToStdout log(o.logContext);

  RuntimeOptions ro;
  ro.contentDir = o.contentDir;
  ro.dataDir = o.dataDir;
  ro.seed = o.seed;
  // Only watches the script for ScriptFailure; ownership moves on with ro.input.
  ScriptedInput* script = nullptr;
  if (!o.inputScript.empty()) {
    std::string error;
    auto loaded = LoadInputScript(o.inputScript, error);
    if (!loaded) {
      std::cerr << "nightwake: " << EscapeControls(error) << '\n';
      return 2;
    }
    script = loaded.get();
    ro.input = std::move(loaded);
  }
  SessionRecorder recorder;
  // Has to come before CreateEngine, which takes `ro` and with it the wrapped input.
  if (std::string error; !BeginRecording(o, -1, recorder, ro, error)) {
    std::cerr << "nightwake: " << error << '\n';
    return 2;
  }
  auto engine = CreateEngine(std::move(ro));
  recorder.Attach(*engine);

  std::string error;
  bool loaded = false;
  recorder.Listen([&] { loaded = StartScene(*engine, o, error); });
  if (!loaded) {
    std::cerr << "nightwake: " << EscapeControls(error) << '\n';
    return 2;
  }

  // A frame count wins over seconds, and with neither the run lasts 10 seconds. A part of a frame
  // counts as a whole one: 1 second at 0.3 is 3.33, so 4 frames. The small subtraction keeps
  // rounding from adding a frame, as when 600 comes out as 600.0000000001.
  const int64_t frames = o.frames ? *o.frames
                                  : static_cast<int64_t>(std::ceil(o.seconds.value_or(10.0) / o.dt - 1e-9));
  std::string failed;
  for (int64_t i = 0; i < frames && !engine->quitRequested() && failed.empty(); ++i) {
    recorder.Step(o.dt);
    // Asked after every frame, so a failing script ends the run at the frame where it fails.
    failed = ScriptFailure(script, false);
  }
  recorder.Stop();
  // The script is finished only if nothing failed before, so the first failure's message stays.
  if (failed.empty()) failed = ScriptFailure(script, true);
  engine->SendApplicationQuit();
  if (!failed.empty()) {
    std::cerr << "nightwake: " << EscapeControls(failed) << '\n';
    return 1;
  }

  // Reached only when the script did not fail. The dump shows the scene as it stands after the
  // quit was sent.
  if (!o.dumpPath.empty() && !WriteDump(*engine, o.dumpPath, error)) {
    std::cerr << "nightwake: " << error << '\n';
    return 2;
  }
  return 0;
}

}  // namespace nw
