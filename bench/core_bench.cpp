// Cost of one frame of the engine core: a scene full of updating components, and a scene full of
// routines waiting on game time, each with 1,000 and 10,000 of them. The items per second of the
// two sizes are the per-object rates the engine is judged by: the 10,000 within 1.2x of the 1,000.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"  // the runtime options hold an input backend
#include "engine/runtime/Runtime.h"

namespace nw::bench {

// Turns its object a little every frame, as a ceiling fan or a swinging lamp would.
class BenchSpinner : public Component {
  NW_COMPONENT(BenchSpinner)
 public:
  void Update() override {
    angle += 90.0f * static_cast<float>(engine().time().deltaTime);
    transform().SetLocalEulerAngles({0, angle, 0});
  }
  float angle = 0;
};

// Counts its frames: what the frame loop itself costs per component.
class BenchCounter : public Component {
  NW_COMPONENT(BenchCounter)
 public:
  void Update() override { ++ticks; }
  long ticks = 0;
};

// Owns routines and nothing else.
class BenchRoutineHost : public Component {
  NW_COMPONENT(BenchRoutineHost)
};

NW_REGISTER_COMPONENT(BenchSpinner)
NW_REGISTER_COMPONENT(BenchCounter)
NW_REGISTER_COMPONENT(BenchRoutineHost)

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<Engine> MakeEngine() {
  RuntimeOptions o;
  o.dataDir = "/tmp/nightwake-bench";
  return CreateEngine(std::move(o));
}

template <class C>
void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  auto engine = MakeEngine();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine->scene().CreateGameObject("Thing")->AddComponent<C>();
  engine->Step(kFrame);  // starts
  for (auto _ : state) engine->Step(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["objects"] = count;
}
// Spinners turn their transforms; counters show the bare cost of calling an update.
BENCHMARK_TEMPLATE(BM_FrameWithUpdatingObjects, BenchSpinner)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameWithUpdatingObjects, BenchCounter)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each routine waits its own stretch of game time over and over; the stretches are spread so that
// a few hundred of the 10,000 resume in any one frame, the rest are only checked.
Routine Patrol(double seconds, long* resumes) {
  for (;;) {
    co_await Wait(seconds);
    ++*resumes;
  }
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  auto engine = MakeEngine();
  const int count = static_cast<int>(state.range(0));
  auto* host = engine->scene().CreateGameObject("Host")->AddComponent<BenchRoutineHost>();
  long resumes = 0;
  for (int i = 0; i < count; ++i) host->StartRoutine(Patrol(0.5 + (i % 100) * 0.01, &resumes));
  engine->Step(kFrame);
  resumes = 0;
  for (auto _ : state) engine->Step(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["resumes/frame"] =
      benchmark::Counter(static_cast<double>(resumes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same routines under a pause time scale: none resumes, every one is checked each frame.
void BM_FrameWithRoutinesWhilePaused(benchmark::State& state) {
  auto engine = MakeEngine();
  const int count = static_cast<int>(state.range(0));
  auto* host = engine->scene().CreateGameObject("Host")->AddComponent<BenchRoutineHost>();
  long resumes = 0;
  for (int i = 0; i < count; ++i) host->StartRoutine(Patrol(0.5 + (i % 100) * 0.01, &resumes));
  engine->SetTimeScale(1e-6);
  for (auto _ : state) engine->Step(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRoutinesWhilePaused)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw::bench
