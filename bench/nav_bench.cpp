// The navigation mesh of a house-sized level (two floors of rooms with doorways, stairs up a
// stairwell, walls as blocking geometry): how long it takes to build, and one path query; the
// same for the real first level, "Level_1", once it has walkable ground.
// Targets: the build under 200 ms, a path query under 50 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/Runtime.h"

namespace nw {
namespace {

constexpr float kStorey = 3.0f;
constexpr float kWallHeight = 2.8f;
constexpr float kWall = 0.15f;
constexpr float kDoor = 1.2f;

void Slab(Engine& e, Vec3 center, Vec3 size, Quat rotation = Quat(1, 0, 0, 0), bool blocking = false) {
  GameObject* g = e.scene().CreateGameObject("Block");
  g->transform().SetPositionAndRotation(center, rotation);
  g->transform().SetLocalScale(size);
  g->AddComponent<NavWalkable>()->blocking = blocking;
}

// A wall from a to b along one axis, with door gaps centred at `doors` (along the same axis).
void Wall(Engine& e, bool alongX, float at, float from, float to, float floorY, std::vector<float> doors) {
  float start = from;
  doors.push_back(to + kDoor / 2);
  for (float door : doors) {
    const float end = std::min(door - kDoor / 2, to);
    if (end > start) {
      const float mid = (start + end) / 2, length = end - start;
      const Vec3 center = alongX ? Vec3(mid, floorY + kWallHeight / 2, at) : Vec3(at, floorY + kWallHeight / 2, mid);
      const Vec3 size = alongX ? Vec3(length, kWallHeight, kWall) : Vec3(kWall, kWallHeight, length);
      Slab(e, center, size, Quat(1, 0, 0, 0), true);
    }
    start = door + kDoor / 2;
  }
}

// 24 x 16 m, six rooms a floor; the stairs climb along +X from (-8, 0) to (-2, 3) at z -8..-6,
// under an open stairwell.
void BuildHouse(Engine& e) {
  Slab(e, {0, -0.1f, 0}, {24, 0.2f, 16});
  Slab(e, {0, kStorey - 0.1f, 1}, {24, 0.2f, 14});       // z -6..8
  Slab(e, {5, kStorey - 0.1f, -7}, {14, 0.2f, 2});       // x -2..12, z -8..-6
  const float angle = std::atan2(kStorey, 6.0f);
  const Quat tilt = glm::angleAxis(angle, Vec3(0, 0, 1));
  const Vec3 normal = tilt * Vec3(0, 1, 0);
  Slab(e, Vec3(-5, kStorey / 2, -7) - normal * 0.1f, {std::hypot(kStorey, 6.0f) + 0.2f, 0.2f, 2}, tilt);
  for (float y : {0.0f, kStorey}) {
    Wall(e, true, -8, -12, 12, y, {});
    Wall(e, true, 8, -12, 12, y, {});
    Wall(e, false, -12, -8, 8, y, {});
    Wall(e, false, 12, -8, 8, y, {});
    Wall(e, true, 0, -12, 12, y, {-8, 0, 8});
    Wall(e, false, -4, -5.5f, 8, y, {-2, 4});
    Wall(e, false, 4, -8, 8, y, {-4, 4});
  }
}

std::unique_ptr<Engine> BenchEngine() {
  RuntimeOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "nightwake-nav-bench").string();
  return CreateEngine(std::move(options));
}

struct House {
  std::unique_ptr<Engine> engine = BenchEngine();
  House() { BuildHouse(*engine); }
};

// Builds the mesh of `geometry` once per iteration and reports its size.
void MeasureBuild(benchmark::State& state, const NavGeometry& geometry, const NavBuildSettings& settings) {
  int polygons = 0;
  for (auto _ : state) {
    auto mesh = NavMesh::Build(geometry, settings);
    if (!mesh) {
      state.SkipWithError("build failed");
      return;
    }
    polygons = mesh->polygonCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
  state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
}

void BM_NavMeshBuildHouse(benchmark::State& state) {
  House house;
  const NavGeometry geometry = NavigationSystem::CollectGeometry(*house.engine);
  MeasureBuild(state, geometry, NavBuildSettings{});
}
BENCHMARK(BM_NavMeshBuildHouse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NavPathQueryHouse(benchmark::State& state) {
  House house;
  auto* nav = NavigationSystem::Of(*house.engine);
  if (!nav->Build()) {
    state.SkipWithError("build failed");
    return;
  }
  // Room to room on each floor, and across floors by the stairs: the ghost's typical errands.
  const std::pair<Vec3, Vec3> trips[] = {
      {{-10, 0, -6}, {10, 0, 6}},  {{10, 0, -6}, {-10, 0, 6}}, {{-10, 0, 6}, {10, 3, 6}},
      {{0, 3, -4}, {-10, 0, -4}},  {{10, 3, -7}, {-10, 3, 6}}, {{6, 0, 2}, {-6, 3, 2}},
  };
  size_t i = 0, complete = 0;
  for (auto _ : state) {
    const auto& [from, to] = trips[i++ % std::size(trips)];
    NavPath p = nav->CalculatePath(from, to);
    complete += p.status == NavPathStatus::Complete;
    benchmark::DoNotOptimize(p);
  }
  if (complete != i) state.SkipWithError("a house trip did not find a complete path");
}
BENCHMARK(BM_NavPathQueryHouse)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first level as the game loads it, with the ghost's errands between her markers.
struct Level1 {
  std::unique_ptr<Engine> engine = BenchEngine();
  std::string error;
  bool loaded = engine->scenes().LoadSceneNow("Level_1", &error);
};

void BM_NavMeshBuildLevel1(benchmark::State& state) {
  Level1 level;
  if (!level.loaded) {
    state.SkipWithError(("Level_1 refused: " + level.error).c_str());
    return;
  }
  const NavGeometry geometry = NavigationSystem::CollectGeometry(*level.engine);
  if (geometry.triangleCount() == 0) {
    state.SkipWithError("Level_1 has no walkable ground yet");
    return;
  }
  const NavBuildSettings settings = NavigationSystem::SceneSettings(*level.engine);
  MeasureBuild(state, geometry, settings);
}
BENCHMARK(BM_NavMeshBuildLevel1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NavPathQueryLevel1(benchmark::State& state) {
  Level1 level;
  auto* nav = NavigationSystem::Of(*level.engine);
  if (!level.loaded || !nav->mesh()) {
    state.SkipWithError("Level_1 has no navigation mesh");
    return;
  }
  std::vector<Vec3> markers;
  for (GameObject* m : level.engine->scene().FindGameObjectsWithTag("GhostPositions"))
    markers.push_back(m->transform().position());
  if (markers.size() < 2) {
    state.SkipWithError("Level_1 has fewer than two ghost markers");
    return;
  }
  size_t i = 0, complete = 0;
  for (auto _ : state) {
    const Vec3 from = markers[i % markers.size()], to = markers[(i * 7 + 3) % markers.size()];
    ++i;
    NavPath p = nav->CalculatePath(from, to);
    complete += p.status == NavPathStatus::Complete;
    benchmark::DoNotOptimize(p);
  }
  if (complete != i) state.SkipWithError("a marker of Level_1 is not reached from another");
}
BENCHMARK(BM_NavPathQueryLevel1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace nw
