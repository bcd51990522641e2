#include "app/Runner.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"

namespace nw {

int RunHeadless(const RunOptions& o) {
  // The log goes to standard output exactly as the game writes it, one line an entry.
  const int sink = Log::AddSink([](const LogEntry& e) { std::cout << e.text << '\n'; });
  struct SinkGuard {
    int id;
    ~SinkGuard() {
      std::cout.flush();
      Log::RemoveSink(id);
    }
  } guard{sink};

  RuntimeOptions ro;
  ro.contentDir = o.contentDir;
  ro.dataDir = o.dataDir;
  ro.seed = o.seed;
  if (!o.inputScript.empty()) {
    auto script = std::make_unique<ScriptedInput>();
    std::string error;
    if (!script->LoadFile(o.inputScript, error)) {
      std::cerr << "nightwake: " << EscapeControls(error) << '\n';
      return 2;
    }
    ro.input = std::move(script);
  }
  auto engine = CreateEngine(std::move(ro));

  std::string error;
  if (!engine->scenes().LoadSceneNow(o.scene, &error)) {
    std::cerr << "nightwake: scene refused: " << EscapeControls(error) << '\n';
    return 2;
  }

  const int64_t frames = o.frames ? *o.frames
                                  : static_cast<int64_t>(std::ceil(o.seconds.value_or(10.0) / o.dt - 1e-9));
  for (int64_t i = 0; i < frames && !engine->quitRequested(); ++i) engine->Step(o.dt);
  engine->SendApplicationQuit();

  if (!o.dumpPath.empty()) {
    Json dump = SceneLoader::DumpScene(engine->scene());
    dump["scene"] = engine->scenes().activeSceneName();
    dump["time"] = engine->time().time;
    dump["frames"] = engine->time().frameCount;
    std::ofstream out(o.dumpPath);
    if (!out) {
      std::cerr << "nightwake: cannot write " << o.dumpPath << '\n';
      return 2;
    }
    out << dump.dump(2) << '\n';
  }
  return 0;
}

}  // namespace nw
