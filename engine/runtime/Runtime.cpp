#include "engine/runtime/Runtime.h"

#include <cstdlib>
#include <fstream>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/devtools/UseReports.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/persist/SaveStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiSystem.h"
#include "engine/xr/XRManager.h"

namespace nw {

std::string DefaultContentDir() {
  if (const char* env = std::getenv("NIGHTWAKE_CONTENT_DIR"); env && *env) return env;
  return NIGHTWAKE_CONTENT_DIR;
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/nightwake";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/nightwake";
  return "./nightwake-data";
}

namespace {
// The furniture the build imported (meshes, pictures, materials and one prefab a model) stands
// behind the content folder. A build without the furniture catalogs leaves a note saying which
// package is missing; its prefabs are plain boxes, and the game says so once.
void AddImportedModels(Engine& engine) {
  const std::string dir = NIGHTWAKE_GENERATED_MODELS_DIR;
  engine.Get<MeshLibrary>()->AddSearchPath(dir);
  engine.Get<RenderAssets>()->AddSearchPath(dir);
  engine.scenes().AddPrefabSearchPath(dir);
  std::ifstream note(dir + "/MISSING.txt");
  std::string line;
  if (note && std::getline(note, line) && !line.empty()) Log::Warning(line);
}

// The figures the build generates (skinned meshes, their bone prefabs and animators).
void AddGeneratedFigures(Engine& engine) {
  const std::string dir = NIGHTWAKE_GENERATED_FIGURES_DIR;
  engine.Get<MeshLibrary>()->AddSearchPath(dir);
  engine.Get<AnimationSystem>()->AddSearchPath(dir);
  engine.scenes().AddPrefabSearchPath(dir);
}
}  // namespace

std::unique_ptr<Engine> CreateEngine(RuntimeOptions options) {
  EngineConfig config;
  config.contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.seed = options.seed;
  config.wallClockStart = options.wallClock;
  auto engine = std::make_unique<Engine>(std::move(config));
  engine->Install(std::make_unique<Input>(*engine, std::move(options.input)));
  engine->Install(std::make_unique<MeshLibrary>(engine->config().contentDir));
  engine->Install(std::make_unique<SaveStore>(engine->config().dataDir));
  engine->Install(std::make_unique<PhysicsWorld>(*engine));
  engine->Install(std::make_unique<AnimationSystem>(engine->config().contentDir));
  engine->Install(std::make_unique<AudioSystem>(
      *engine, engine->config().contentDir,
      options.deviceAudio ? CreateDeviceAudioBackend() : nullptr));
  // Sounds synthesised by the build stand behind any recording in the content folder.
  engine->Get<AudioSystem>()->AddSearchPath(NIGHTWAKE_GENERATED_SOUNDS_DIR);
  engine->Install(std::make_unique<NavigationSystem>(*engine));
  engine->Install(std::make_unique<RenderAssets>(engine->config().contentDir));
  // Surface textures painted by the build, behind any picture in the content folder.
  engine->Get<RenderAssets>()->AddSearchPath(NIGHTWAKE_GENERATED_TEXTURES_DIR);
  engine->Install(std::make_unique<RenderWorld>());
  AddImportedModels(*engine);
  AddGeneratedFigures(*engine);
  engine->Install(std::make_unique<UiSystem>(*engine));
  engine->Install(std::make_unique<XRManager>(*engine));
  engine->Install(std::make_unique<UseReports>());
  return engine;
}

}  // namespace nw
