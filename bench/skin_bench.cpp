// Skinned figures a frame: the two zombies, the ghost and a scare figure of the hunt (about 5,000
// vertices each) walking. "PoseFourFigures" is what the CPU spends on them each frame: the
// animators posing their bones (the game's frame with nothing else in it) and the bone matrices
// the renderer sends; the GPU bends the vertices. "BendVerticesOnCpu" is what bending the 4 x 5,000
// vertices on the CPU would cost instead. Goal: the first under 0.5 ms.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"  // the runtime options hold an input backend
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"

namespace nw::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string Walker(const char* name, const char* prefab, const char* controller, float x) {
  return std::string(R"({ "name": ")") + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [ { "component": "Animator", "controller": ")" + controller +
         R"(" } ], "children": [ { "prefab": ")" + prefab + R"(", "name": "Figure" } ] })";
}

// An engine with the four figures walking; null (and the benchmark skipped) if they cannot load.
std::unique_ptr<Engine> FourFigures(benchmark::State& state, std::vector<SkinnedMeshRenderer*>& skins) {
  RuntimeOptions o;
  o.dataDir = "/tmp/nightwake-bench";
  auto engine = CreateEngine(std::move(o));
  engine->scenes().RegisterScene("Figures", "{ \"objects\": [ " + Walker("Zombie1", "Figure_Zombie", "Zombie", 0) + ", " +
                                                Walker("Zombie2", "Figure_Zombie", "Zombie", 2) + ", " +
                                                Walker("Ghost", "Figure_Ghost", "Ghost", 4) + ", " +
                                                Walker("Watcher", "Figure_Watcher", "Ghost", 6) + " ] }");
  std::string error;
  if (!engine->scenes().LoadSceneNow("Figures", &error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  for (const char* n : {"Zombie1", "Zombie2", "Ghost", "Watcher"}) {
    skins.push_back(engine->scene().Find(n, true)->GetComponentInChildren<SkinnedMeshRenderer>());
  }
  engine->Step(kFrame);
  return engine;
}

void BM_PoseFourFigures(benchmark::State& state) {
  std::vector<SkinnedMeshRenderer*> skins;
  auto engine = FourFigures(state, skins);
  if (!engine) return;
  size_t vertices = 0;
  for (auto* s : skins) vertices += s->mesh->positions.size();
  for (auto _ : state) {
    engine->Step(kFrame);
    for (auto* s : skins) benchmark::DoNotOptimize(s->BoneMatrices().data());
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_PoseFourFigures)->Unit(benchmark::kMicrosecond);

void BM_BendVerticesOnCpu(benchmark::State& state) {
  std::vector<SkinnedMeshRenderer*> skins;
  auto engine = FourFigures(state, skins);
  if (!engine) return;
  std::vector<Vec3> out;
  for (auto _ : state)
    for (auto* s : skins) {
      SkinPositions(*s->mesh, s->BoneMatrices(), out);
      benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BendVerticesOnCpu)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw::bench
