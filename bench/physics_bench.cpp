// The collision world of a house-sized level: 2,000 static boxes (two floors of six rooms, walls
// with doorways, furniture along the walls and clutter on it) and 50 dynamic bodies at rest in
// one room. Measured, each as a median: a 30 m ray cast (the view and sight rays), one capsule
// Move (the player walking in the open and sliding along a wall) and one physics step (bodies
// at rest, and all of them awake).
// Targets on one core: a ray under 2 us, a capsule move under 20 us, a step under 200 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

#include <btBulletDynamicsCommon.h>

namespace nw {
namespace {

constexpr int kStaticBoxes = 2000;
constexpr int kBodies = 50;
constexpr float kStorey = 3.0f;
constexpr float kWallHeight = 2.8f;
constexpr float kFixedStep = 0.02f;
// The house is 24 x 16 m: rooms of 8 x 8 m, three along X and two along Z, on two floors.
constexpr float kRoom = 8.0f;

std::unique_ptr<Engine> BenchEngine() {
  RuntimeOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "nightwake-physics-bench").string();
  return CreateEngine(std::move(options));
}

class HouseLevel {
 public:
  HouseLevel() {
    engine_ = BenchEngine();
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
  // What was built, for the same world in Bullet alone.
  struct Placed {
    Vec3 center, size;  // a ball's size is its diameter
    bool ball = false;
    float mass = 0;     // 0: scenery
  };
  const std::vector<Placed>& placed() const { return placed_; }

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
    placed_.push_back({center, size});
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
      Placed p{g->transform().position(), Vec3(0.0f)};
      if (i % 2) {
        p.size = Vec3(0.3f + 0.2f * unit(rng));
        g->AddComponent<BoxCollider>()->SetSize(p.size);
      } else {
        p.ball = true;
        p.size = Vec3(2 * (0.15f + 0.1f * unit(rng)));
        g->AddComponent<SphereCollider>()->SetRadius(p.size.x / 2);
      }
      auto* body = g->AddComponent<Rigidbody>();
      p.mass = 1.0f + 4.0f * unit(rng);
      body->SetMass(p.mass);
      bodies_.push_back(body);
      placed_.push_back(p);
    }
  }

  std::unique_ptr<Engine> engine_;
  PhysicsWorld* physics_ = nullptr;
  std::vector<Rigidbody*> bodies_;
  std::vector<Placed> placed_;
  int boxes_ = 0;
};

HouseLevel& Level() {
  static HouseLevel level;
  return level;
}

// A Bullet world alone, for the raw-library counterparts.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// The same house in Bullet alone, set up as our world sets it up (sleeping scenery whose bounds
// are not refreshed every step, the same margins, a step per fixed step): what a physics step
// costs before our colliders, contacts and triggers come into it.
class RawBulletHouse {
 public:
  explicit RawBulletHouse(const HouseLevel& level) {
    world_.setForceUpdateAllAabbs(false);
    world_.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world_.setGravity(btVector3(0, -9.81f, 0));
    for (const HouseLevel::Placed& p : level.placed()) {
      std::unique_ptr<btCollisionShape> shape;
      if (p.ball) {
        shape = std::make_unique<btSphereShape>(p.size.x / 2);
      } else {
        const Vec3 half = p.size * 0.5f;
        shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
      }
      const btTransform pose(btQuaternion::getIdentity(), btVector3(p.center.x, p.center.y, p.center.z));
      if (p.mass == 0) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(pose);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world_.addCollisionObject(o.get(), 1, 2);
        objects_.push_back(std::move(o));
      } else {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(p.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto b = std::make_unique<btRigidBody>(info);
        world_.addRigidBody(b.get(), 2, 1 | 2);
        bodies_.push_back(b.get());
        objects_.push_back(std::move(b));
      }
      shapes_.push_back(std::move(shape));
    }
    for (int i = 0; i < 400; ++i) Step();
  }
  ~RawBulletHouse() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }
  void Step() { world_.stepSimulation(kFixedStep, 0, kFixedStep); }
  void WakeAll() {
    for (btRigidBody* b : bodies_) b->activate(true);
  }
  int sleeping() const {
    int n = 0;
    for (const btRigidBody* b : bodies_) n += !b->isActive();
    return n;
  }

 private:
  RawWorld raw_;
  btDiscreteDynamicsWorld& world_ = raw_.world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<btRigidBody*> bodies_;
};

RawBulletHouse& RawLevel() {
  static RawBulletHouse raw(Level());
  return raw;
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

// Ours and Bullet's own on the same world, in turn, batch by batch, so that both meet the same
// load on the machine: reports each one's median step and their ratio, the figure the goals are
// judged by (at rest within 1.5x, awake within 1.3x, ten thousand kinematic boxes within 1.5x).
template <class Ours, class Raw>
void StepBesideBullet(benchmark::State& state, int batch, Ours&& ours, Raw&& raw) {
  using Clock = std::chrono::steady_clock;
  const auto time = [batch](auto& step) {
    const auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) step();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / batch;
  };
  std::vector<double> mine, theirs;
  for (auto _ : state) {
    mine.push_back(time(ours));
    theirs.push_back(time(raw));
    state.SetIterationTime(mine.back() / 1e6);
  }
  const auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["ours_us"] = median(mine);
  state.counters["bullet_us"] = median(theirs);
  state.counters["ratio"] = median(mine) / median(theirs);
}

void BM_PhysicsStepBodiesAtRest(benchmark::State& state) {
  HouseLevel& level = Level();
  RawBulletHouse& raw = RawLevel();
  StepBesideBullet(
      state, 50, [&] { level.physics().FixedStep(kFixedStep); }, [&] { raw.Step(); });
  int sleeping = 0;
  for (Rigidbody* b : level.bodies()) sleeping += b->IsSleeping();
  state.counters["sleeping"] = sleeping;
  state.counters["bullet_sleeping"] = raw.sleeping();
}
BENCHMARK(BM_PhysicsStepBodiesAtRest)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(41);

// Every body awake, as after the ghost throws things about.
void BM_PhysicsStepBodiesAwake(benchmark::State& state) {
  HouseLevel& level = Level();
  RawBulletHouse& raw = RawLevel();
  StepBesideBullet(
      state, 10,
      [&] {
        for (Rigidbody* b : level.bodies()) b->WakeUp();
        level.physics().FixedStep(kFixedStep);
      },
      [&] {
        raw.WakeAll();
        raw.Step();
      });
  state.counters["static_boxes"] = level.staticBoxes();
  state.counters["bodies"] = static_cast<double>(level.bodies().size());
}
BENCHMARK(BM_PhysicsStepBodiesAwake)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(41);

// Ten thousand kinematic boxes standing a metre and a half apart, as a level full of
// interactable things that scripts may move.
constexpr int kKinematic = 10000;

Vec3 KinematicSpot(int i) { return Vec3((i % 100) * 1.5f, 0.5f, (i / 100) * 1.5f); }

class KinematicField {
 public:
  KinematicField() {
    engine_ = BenchEngine();
    physics_ = PhysicsWorld::Of(*engine_);
    for (int i = 0; i < kKinematic; ++i) {
      GameObject* g = engine_->scene().CreateGameObject("Thing");
      g->transform().SetPosition(KinematicSpot(i));
      g->AddComponent<BoxCollider>();
      g->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    for (int i = 0; i < 10; ++i) Step();
  }
  void Step() { physics_->FixedStep(kFixedStep); }

 private:
  std::unique_ptr<Engine> engine_;
  PhysicsWorld* physics_ = nullptr;
};

class RawKinematicField {
 public:
  RawKinematicField() {
    world_.setForceUpdateAllAabbs(false);
    for (int i = 0; i < kKinematic; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape_);
      const Vec3 at = KinematicSpot(i);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
      auto b = std::make_unique<btRigidBody>(info);
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(b.get(), 4, 2);
      bodies_.push_back(std::move(b));
    }
    for (int i = 0; i < 10; ++i) Step();
  }
  ~RawKinematicField() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }
  void Step() { world_.stepSimulation(kFixedStep, 0, kFixedStep); }

 private:
  RawWorld raw_;
  btDiscreteDynamicsWorld& world_ = raw_.world;
  btBoxShape shape_{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void BM_PhysicsStepKinematic10k(benchmark::State& state) {
  KinematicField ours;
  RawKinematicField raw;
  StepBesideBullet(
      state, 3, [&] { ours.Step(); }, [&] { raw.Step(); });
  state.counters["bodies"] = kKinematic;
}
BENCHMARK(BM_PhysicsStepKinematic10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace nw
