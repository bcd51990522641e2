// How the engine scales with the number of objects: generated scenes of 1,000 and 10,000 objects,
// either simple props (a box mesh with a static collider) or kinematic interactable boxes (a
// kinematic body, a collider and the game's interactable), each measured for loading, the first
// frame, a later frame and tearing the scene down. Every benchmark runs both sizes and reports the
// 10k / 1k ratio it is judged by (the goal: each within 12x, a frame within 12x, updates 1.2x per
// object) next to the two median times; the reported time is the 10,000-object one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace nw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class Kind { Props, Interactables };

std::string SceneName(Kind kind, int count) {
  return std::string(kind == Kind::Props ? "Props_" : "Interactables_") + std::to_string(count);
}

// A content folder of its own: the repository's content, and the generated scenes beside an
// empty one to tear down into.
const std::string& ContentDir() {
  static const std::string dir = [] {
    const fs::path root = fs::temp_directory_path() / "nightwake-scale-bench";
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    const fs::path content = NIGHTWAKE_BENCH_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(content))
      if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    std::ofstream(root / "scenes" / "Empty.json") << R"({ "objects": [] })";
    for (Kind kind : {Kind::Props, Kind::Interactables}) {
      for (int count : {1000, 10000}) {
        std::ofstream out(root / "scenes" / (SceneName(kind, count) + ".json"));
        out << "{ \"objects\": [\n  { \"name\": \"Objects\", \"tag\": \"Objects\" }";
        for (int i = 0; i < count; ++i) {
          const int x = i % 100, z = i / 100;
          out << ",\n  { \"name\": \"Thing" << i << "\", \"position\": [" << x * 1.5 << ", 0.5, " << z * 1.5
              << "], \"components\": [ { \"component\": \"MeshFilter\", \"mesh\": \"Box\" }, "
                 "{ \"component\": \"MeshRenderer\", \"materials\": [\"House_Wood\"] }, "
                 "{ \"component\": \"BoxCollider\" }";
          if (kind == Kind::Interactables)
            out << ", { \"component\": \"Rigidbody\", \"isKinematic\": true }, "
                   "{ \"component\": \"Interactable\", \"_IconNumber\": 2 }";
          out << " ] }";
        }
        out << "\n] }\n";
      }
    }
    return root.string();
  }();
  return dir;
}

std::unique_ptr<Engine> ScaleEngine() {
  RuntimeOptions options;
  options.contentDir = ContentDir();
  options.dataDir = (fs::temp_directory_path() / "nightwake-scale-bench-data").string();
  return CreateEngine(std::move(options));
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

enum class Phase { Load, FirstFrame, Frame, Teardown };

// One measurement of `phase` in a fresh engine with the scene of `count` objects.
double Measure(Kind kind, int count, Phase phase, benchmark::State& state) {
  auto engine = ScaleEngine();
  std::string error;
  const auto t0 = Clock::now();
  if (!engine->scenes().LoadSceneNow(SceneName(kind, count), &error)) {
    state.SkipWithError(error.c_str());
    return 0;
  }
  const auto loaded = Clock::now();
  if (phase == Phase::Load) return Ms(loaded - t0);
  engine->Step(1.0 / 60);
  const auto first = Clock::now();
  if (phase == Phase::FirstFrame) return Ms(first - loaded);
  for (int i = 0; i < 10; ++i) engine->Step(1.0 / 60);
  if (phase == Phase::Frame) {
    const auto t = Clock::now();
    for (int i = 0; i < 20; ++i) engine->Step(1.0 / 60);
    return Ms(Clock::now() - t) / 20;
  }
  const auto t = Clock::now();
  engine->scenes().LoadSceneNow("Empty", &error);
  return Ms(Clock::now() - t);
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Both sizes in turn, each iteration, so that both meet the same load on the machine; the
// medians and their ratio are reported.
void BM_Scale(benchmark::State& state, Kind kind, Phase phase) {
  std::vector<double> small, large;
  for (auto _ : state) {
    small.push_back(Measure(kind, 1000, phase, state));
    large.push_back(Measure(kind, 10000, phase, state));
    state.SetIterationTime(large.back() / 1000);
  }
  state.counters["ms_1k"] = Median(small);
  state.counters["ms_10k"] = Median(large);
  state.counters["ratio"] = Median(small) > 0 ? Median(large) / Median(small) : 0;
}

#define SCALE_BENCH(name, kind, phase)                                                         \
  BENCHMARK_CAPTURE(BM_Scale, name, kind, phase)                                               \
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)

SCALE_BENCH(PropsLoad, Kind::Props, Phase::Load);
SCALE_BENCH(PropsFirstFrame, Kind::Props, Phase::FirstFrame);
SCALE_BENCH(PropsFrame, Kind::Props, Phase::Frame);
SCALE_BENCH(PropsTeardown, Kind::Props, Phase::Teardown);
SCALE_BENCH(InteractablesLoad, Kind::Interactables, Phase::Load);
SCALE_BENCH(InteractablesFirstFrame, Kind::Interactables, Phase::FirstFrame);
SCALE_BENCH(InteractablesFrame, Kind::Interactables, Phase::Frame);
SCALE_BENCH(InteractablesTeardown, Kind::Interactables, Phase::Teardown);

}  // namespace
}  // namespace nw
