// Feeds arbitrary text to the scene loader as a scene file, with the game's real components and
// prefabs. A refused file must leave nothing behind; an accepted one must run a frame.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int quiet = nw::Log::AddSink([](const nw::LogEntry&) {});
  (void)quiet;
  nw::RuntimeOptions options;
  options.dataDir = "/tmp/nightwake-fuzz-data";
  auto engine = nw::CreateEngine(std::move(options));
  engine->scenes().RegisterScene("Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  if (!engine->scenes().LoadSceneNow("Fuzz", &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    if (!engine->scene().objects().empty()) std::abort();  // refused whole
    return 0;
  }
  engine->Step(1.0 / 60.0);
  return 0;
}
