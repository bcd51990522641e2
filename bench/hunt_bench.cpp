// The hunt at its busiest, headless: the house (Level_1) with the ghost hunting and three zombies
// awake and on the player, who stands in the hallway. The zombies hit for nothing and the ghost
// never strikes, so that the measured frames all belong to the hunt itself (sight rays, paths,
// agents, animators, routines, sounds) rather than to a death or a respawn. The goal is a frame
// under 0.3 ms; `frame_ms` is the mean wall time of the measured frames, `cpu_ms` the mean time
// this thread ran (the same on an idle machine; on a busy one the fairer figure).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "game/adversaries/Enemy.h"
#include "game/adversaries/Ghost.h"
#include "game/player/Player.h"

namespace nw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60;
constexpr double kGoalMs = 0.3;

// The repository's content with one more scene: Level_1 with three zombies among its "Objects",
// in the hallway, the kitchen and the living room.
const std::string& ContentDir() {
  static const std::string dir = [] {
    const fs::path root = fs::temp_directory_path() / "nightwake-hunt-bench";
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    const fs::path content = NIGHTWAKE_BENCH_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(content))
      if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    std::ifstream in(content / "scenes" / "Level_1.json");
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string objects = R"("name": "Objects", "tag": "Objects", "children": [)";
    const size_t at = level.find(objects);
    if (at != std::string::npos)
      level.insert(at + objects.size(), R"(
      { "prefab": "Zombie", "name": "Zombie_Hallway", "position": [3.5, 0, -6.5], "components": [ { "component": "Enemy", "hitStrength": 0 } ] },
      { "prefab": "Zombie", "name": "Zombie_Kitchen", "position": [1.5, 0, -5], "components": [ { "component": "Enemy", "hitStrength": 0 } ] },
      { "prefab": "Zombie", "name": "Zombie_LivingRoom", "position": [6.5, 0, -4.5], "components": [ { "component": "Enemy", "hitStrength": 0 } ] },)");
    for (const auto& entry : fs::directory_iterator(content / "scenes"))
      if (entry.path().filename() != "Level_1.json") fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    std::ofstream(root / "scenes" / "Level_1.json") << level;
    return root.string();
  }();
  return dir;
}

struct Hunt {
  std::unique_ptr<Engine> engine;
  std::string error;
  int zombies = 0;

  Hunt() {
    RuntimeOptions options;
    options.contentDir = ContentDir();
    options.dataDir = (fs::temp_directory_path() / "nightwake-hunt-bench-data").string();
    engine = CreateEngine(std::move(options));
    if (!engine->scenes().LoadSceneNow("Level_1", &error)) return;
    Scene& scene = engine->scene();
    // Past the wake-up, the player in the hallway by the kitchen door.
    for (int i = 0; i < 9 * 60; ++i) engine->Step(kDt);
    Player* player = scene.FindObjectsOfType<Player>().front();
    player->transform().SetPosition({3.5f, 0.98f, -3.0f});
    for (Ghost* ghost : scene.FindObjectsOfType<Ghost>()) {
      ghost->testMode = true;
      ghost->InitGhost(Difficulty::Hard);
    }
    for (Enemy* enemy : scene.FindObjectsOfType<Enemy>()) {
      enemy->AttackPlayer();
      ++zombies;
    }
    // Until they are on him.
    for (int i = 0; i < 5 * 60; ++i) engine->Step(kDt);
  }
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_HuntFrame(benchmark::State& state) {
  Hunt hunt;
  if (!hunt.error.empty() || hunt.zombies != 3) {
    state.SkipWithError(hunt.error.empty() ? "the hunt's level has no three zombies" : hunt.error.c_str());
    return;
  }
  double total = 0, cpu = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto t = Clock::now();
    const double c = ThreadCpuMs();
    hunt.engine->Step(kDt);
    cpu += ThreadCpuMs() - c;
    total += std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    ++frames;
  }
  const double ms = total / frames;
  const double cpuMs = cpu / frames;
  // What was measured: the zombies following or striking, the ghost still hunting.
  int onHim = 0;
  for (Enemy* e : hunt.engine->scene().FindObjectsOfType<Enemy>())
    onHim += e->state() == Enemy::State::Following || e->state() == Enemy::State::Attacking;
  bool hunting = false;
  for (Ghost* g : hunt.engine->scene().FindObjectsOfType<Ghost>()) hunting = hunting || g->IsGhostAlive();
  state.counters["zombies_on_player"] = onHim;
  state.counters["ghost_hunting"] = hunting;
  state.counters["frame_ms"] = ms;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["goal_ms"] = kGoalMs;
  std::printf("hunt frame: %.4f ms, %.4f ms of this thread (goal under %.1f ms)\n", ms, cpuMs, kGoalMs);
}
BENCHMARK(BM_HuntFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace nw
