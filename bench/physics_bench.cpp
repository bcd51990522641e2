// The collision world of a house-sized level: 2,000 static boxes (two floors of six rooms, walls
// with doorways, furniture along the walls and clutter on it) and 50 dynamic bodies at rest in
// one room. Measured, each as a median: a 30 m ray cast (the view and sight rays), one capsule
// Move (the player walking in the open and sliding along a wall) and one physics step (bodies
// at rest, and all of them awake).
// Targets on one core: a ray under 2 us, a capsule move under 20 us, a step under 200 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"

namespace nw {
namespace {

constexpr int kStaticBoxes = 2000;
constexpr int kBodies = 50;
constexpr float kStorey = 3.0f;
constexpr float kWallHeight = 2.8f;
constexpr float kFixedStep = 0.02f;
// The house is 24 x 16 m: rooms of 8 x 8 m, three along X and two along Z, on two floors.
constexpr float kRoom = 8.0f;

class HouseLevel {
 public:
  HouseLevel() {
    RuntimeOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "nightwake-physics-bench").string();
    engine_ = CreateEngine(std::move(options));
    physics_ = PhysicsWorld::Of(*engine_);
    std::mt19937 rng(7);
    BuildShell();
    BuildClutter(rng);
    BuildBodies(rng);
    // Let the bodies settle as they would in a level that has been running.
    for (int i = 0; i < 400; ++i) physics_->FixedStep(kFixedStep);
  }

  Engine& engine() { return *engine_; }
  PhysicsWorld& physics() { return *physics_; }
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  int staticBoxes() const { return boxes_; }

  // A capsule standing in the middle of a clear room on the ground floor.
  CharacterController* AddPlayer(Vec3 at) {
    GameObject* g = engine_->scene().CreateGameObject("Player");
    g->SetLayer(layers::kPlayer);
    g->transform().SetPosition(at);
    auto* cc = g->AddComponent<CharacterController>();
    cc->SetHeight(1.8f);
    cc->SetRadius(0.35f);
    for (int i = 0; i < 30; ++i) cc->Move({0, -0.1f, 0});  // settle on the floor
    return cc;
  }

 private:
  void Box(Vec3 center, Vec3 size) {
    GameObject* g = engine_->scene().CreateGameObject("Static");
    g->transform().SetPosition(center);
    g->AddComponent<BoxCollider>()->SetSize(size);
    ++boxes_;
  }

  // Floors, ceiling and walls, with a doorway in the middle of every inner wall.
  void BuildShell() {
    for (int floor = 0; floor < 2; ++floor) {
      const float y = floor * kStorey;
      Box({0, y - 0.1f, 0}, {24, 0.2f, 16});
      for (float z : {-8.0f, 0.0f, 8.0f}) {
        for (float x : {-8.0f, 0.0f, 8.0f}) {
          const bool inner = z == 0.0f;
          const float gap = inner ? 1.2f : 0.0f;
          const float half = (kRoom - gap) / 2;
          Box({x - kRoom / 4 - gap / 4, y + kWallHeight / 2, z}, {half, kWallHeight, 0.15f});
          Box({x + kRoom / 4 + gap / 4, y + kWallHeight / 2, z}, {half, kWallHeight, 0.15f});
        }
      }
      for (float x : {-12.0f, -4.0f, 4.0f, 12.0f}) {
        for (float z : {-4.0f, 4.0f}) {
          const bool inner = x == -4.0f || x == 4.0f;
          const float gap = inner ? 1.2f : 0.0f;
          const float half = (kRoom - gap) / 2;
          Box({x, y + kWallHeight / 2, z - kRoom / 4 - gap / 4}, {0.15f, kWallHeight, half});
          Box({x, y + kWallHeight / 2, z + kRoom / 4 + gap / 4}, {0.15f, kWallHeight, half});
        }
      }
    }
    Box({0, 2 * kStorey - 0.1f, 0}, {24, 0.2f, 16});  // the roof
  }

  // Furniture along the walls of every room and things on it, up to 2 m; room centres stay
  // clear for walking.
  void BuildClutter(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int i = 0;
    while (boxes_ < kStaticBoxes) {
      const int room = i++ % 12;
      const float floorY = (room / 6) * kStorey;
      const Vec3 roomCenter(-8.0f + (room % 3) * kRoom, floorY, -4.0f + ((room / 3) % 2) * kRoom);
      const int side = static_cast<int>(unit(rng) * 4) % 4;
      const float along = (unit(rng) - 0.5f) * (kRoom - 1.0f);
      const float in = kRoom / 2 - 0.3f - unit(rng) * 1.0f;
      const Vec3 size(0.1f + unit(rng) * 0.7f, 0.1f + unit(rng) * 0.7f, 0.1f + unit(rng) * 0.7f);
      Vec3 offset = side == 0 ? Vec3(along, 0, in) : side == 1 ? Vec3(along, 0, -in)
                  : side == 2 ? Vec3(in, 0, along) : Vec3(-in, 0, along);
      offset.y = unit(rng) < 0.4f ? size.y / 2 : 0.3f + unit(rng) * 1.7f;
      Box(roomCenter + offset, size);
    }
  }

  // Crates and balls in the ground floor's first room, dropped onto the floor.
  void BuildBodies(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < kBodies; ++i) {
      GameObject* g = engine_->scene().CreateGameObject("Body");
      g->transform().SetPosition({-10.5f + (i % 7) * 0.8f, 0.3f + (i / 7) * 0.05f,
                                  -6.5f + (i / 7) * 0.8f});
      if (i % 2) g->AddComponent<BoxCollider>()->SetSize(Vec3(0.3f + 0.2f * unit(rng)));
      else g->AddComponent<SphereCollider>()->SetRadius(0.15f + 0.1f * unit(rng));
      auto* body = g->AddComponent<Rigidbody>();
      body->SetMass(1.0f + 4.0f * unit(rng));
      bodies_.push_back(body);
    }
  }

  std::unique_ptr<Engine> engine_;
  PhysicsWorld* physics_ = nullptr;
  std::vector<Rigidbody*> bodies_;
  int boxes_ = 0;
};

HouseLevel& Level() {
  static HouseLevel level;
  return level;
}

void BM_Raycast30m(benchmark::State& state) {
  HouseLevel& level = Level();
  // Eye-height rays from all over the house, in every direction, slightly downwards as a player
  // looks around.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  struct Cast {
    Vec3 origin, direction;
  };
  std::vector<Cast> casts(1024);
  for (Cast& c : casts) {
    c.origin = {(unit(rng) - 0.5f) * 22, (unit(rng) < 0.5f ? 0 : kStorey) + 1.6f,
                (unit(rng) - 0.5f) * 14};
    const float yaw = unit(rng) * 6.2831853f;
    c.direction = glm::normalize(Vec3(std::sin(yaw), -0.3f * unit(rng), std::cos(yaw)));
  }
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Cast& c = casts[i++ % casts.size()];
    hits += level.physics().Raycast(c.origin, c.direction, hit, 30.0f);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["rays_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast30m)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The player walking a circle in the open, at a run, with gravity: one Move a frame.
void BM_CapsuleMoveOpenFloor(benchmark::State& state) {
  HouseLevel& level = Level();
  static CharacterController* cc = level.AddPlayer({0, 1.0f, 4});
  float angle = 0;
  for (auto _ : state) {
    angle += 0.02f;
    const Vec3 dir(std::sin(angle), 0, std::cos(angle));
    benchmark::DoNotOptimize(cc->Move(dir * (4.5f / 60) + Vec3(0, -0.02f, 0)));
  }
  state.counters["grounded"] = cc->isGrounded();
}
BENCHMARK(BM_CapsuleMoveOpenFloor)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The player pressing diagonally into a wall and sliding along it, back and forth: the move
// that needs the most sweeps.
void BM_CapsuleMoveAlongWall(benchmark::State& state) {
  HouseLevel& level = Level();
  static CharacterController* cc = level.AddPlayer({8, 1.0f, 6.5f});
  int n = 0;
  for (auto _ : state) {
    const float sideways = (n++ / 60) % 2 ? -1.0f : 1.0f;
    const Vec3 dir = glm::normalize(Vec3(sideways, 0, 1));
    benchmark::DoNotOptimize(cc->Move(dir * (4.5f / 60) + Vec3(0, -0.02f, 0)));
  }
  state.counters["grounded"] = cc->isGrounded();
}
BENCHMARK(BM_CapsuleMoveAlongWall)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PhysicsStepBodiesAtRest(benchmark::State& state) {
  HouseLevel& level = Level();
  for (auto _ : state) level.physics().FixedStep(kFixedStep);
  int sleeping = 0;
  for (Rigidbody* b : level.bodies()) sleeping += b->IsSleeping();
  state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_PhysicsStepBodiesAtRest)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every body awake, as after the ghost throws things about.
void BM_PhysicsStepBodiesAwake(benchmark::State& state) {
  HouseLevel& level = Level();
  for (auto _ : state) {
    for (Rigidbody* b : level.bodies()) b->WakeUp();
    level.physics().FixedStep(kFixedStep);
  }
  state.counters["static_boxes"] = level.staticBoxes();
  state.counters["bodies"] = static_cast<double>(level.bodies().size());
}
BENCHMARK(BM_PhysicsStepBodiesAwake)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace nw
