// The first house drawn offscreen at 1280x720 at each graphics level (high, 3, is the one to
// watch) for 600 frames from a fixed camera path: the median frame and its split into the engine's
// update, the shadow pass, the cameras' views and the post passes (each pass waited for, so the
// split is what it costs on the driver, a software one included).
// own_cpu_ms is the renderer's own work alone (gathering, culling, choosing lights and shadow
// casters, sorting draws), none of it inside a GL call; thread_cpu_ms is everything this thread
// spent, the driver's share in it. Uses content/scenes/Level_1.json when it exists, otherwise a
// house-sized scene made here (a few hundred boxes, a dozen lights).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/OffscreenContext.h"

namespace nw {
namespace {

using Clock = std::chrono::steady_clock;

// CPU time of every thread of the process: on a software renderer the drawing itself, however
// busy the machine is with other work.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// CPU time of this thread alone: the driver's worker threads and waits for them are left out.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BuildHouse(Engine& engine) {
  Scene& scene = engine.scene();
  MeshRef box = MeshLibrary::Of(engine)->Find("Box");
  auto wall = std::make_shared<Material>("Wall");
  wall->SetColor(Color(0.6f, 0.55f, 0.5f, 1));
  auto wood = std::make_shared<Material>("Wood");
  wood->SetColor(Color(0.45f, 0.3f, 0.2f, 1));
  auto add = [&](Vec3 pos, Vec3 scale, const MaterialRef& m) {
    GameObject* g = scene.CreateGameObject("Part");
    g->transform().SetPosition(pos);
    g->transform().SetLocalScale(scale);
    g->AddComponent<MeshFilter>()->mesh = box;
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
  };
  // Two floors of 4 x 4 rooms, 4 m square: floor, walls, and furniture in each.
  for (int floor = 0; floor < 2; ++floor)
    for (int rx = 0; rx < 4; ++rx)
      for (int rz = 0; rz < 4; ++rz) {
        const Vec3 c(rx * 4.0f, floor * 3.2f, rz * 4.0f);
        add(c + Vec3(0, -0.05f, 0), Vec3(4, 0.1f, 4), wood);
        add(c + Vec3(-2, 1.5f, 0), Vec3(0.1f, 3, 4), wall);
        add(c + Vec3(0, 1.5f, -2), Vec3(4, 0.1f * 30, 0.1f), wall);
        for (int f = 0; f < 5; ++f) add(c + Vec3(-1.2f + f * 0.6f, 0.4f, 1.2f - (f % 2) * 1.5f), Vec3(0.5f, 0.8f, 0.5f), wood);
      }
  for (int i = 0; i < 12; ++i) {
    GameObject* g = scene.CreateGameObject("Lamp");
    g->transform().SetPosition(Vec3((i % 4) * 4.0f, (i / 8) * 3.2f + 2.5f, ((i / 4) % 2) * 8.0f + 2));
    Light* l = g->AddComponent<Light>();
    l->color = Color(1, 0.85f, 0.6f, 1);
    l->range = 7;
  }
  GameObject* cam = scene.CreateGameObject("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->clearFlags = ClearFlags::SolidColor;
}

// The pictures the scene's renderers use, as the GPU holds them (RGBA8, a third more with mipmaps).
double TextureMegabytes(RenderWorld& world) {
  std::set<const Texture*> seen;
  double bytes = 0;
  for (Renderer* r : world.renderers().items())
    for (const MaterialRef& m : r->sharedMaterials()) {
      if (!m) continue;
      for (const auto& [name, t] : m->textures()) {
        if (!t || !seen.insert(t.get()).second) continue;
        bytes += static_cast<double>(t->width()) * t->height() * 4 * (t->filterMode == FilterMode::Trilinear ? 4.0 / 3 : 1);
      }
    }
  return bytes / (1024.0 * 1024.0);
}

void BM_HouseFrame(benchmark::State& state) {
  std::string error;
  auto context = OffscreenContext::Create(&error);
  if (!context) {
    state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
    return;
  }
  LogCapture quiet;
  auto engine = CreateEngine(RuntimeOptions{});
  const bool level = std::filesystem::exists(engine->config().contentDir + "/scenes/Level_1.json");
  if (level) {
    if (!engine->scenes().LoadSceneNow("Level_1", &error)) {
      state.SkipWithError(("Level_1 refused: " + error).c_str());
      return;
    }
  } else {
    BuildHouse(*engine);
  }
  auto renderer = gl::GlRenderer::Create(*engine, &error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderWorld& world = *RenderWorld::Of(*engine);
  world.screen().SetResolution(1280, 720, false);
  world.quality().SetLevel(static_cast<int>(state.range(0)));
  gl::OffscreenTarget target(1280, 720);
  Camera* camera = Camera::main(*engine);
  const Vec3 start = camera ? camera->transform().position() : Vec3(0.0f);

  constexpr int kFrames = 600;
  std::vector<double> processCpu;
  std::vector<double> frame, update, submit, finish, cpu, own, shadow, scene, post, draws;
  for (auto _ : state) {
    for (auto* v : {&frame, &update, &submit, &finish, &cpu, &own, &shadow, &scene, &post, &draws}) v->clear();
    processCpu.clear();
    for (int i = 0; i < kFrames; ++i) {
      // The fixed path: a slow walk around the start point, turning to look about.
      if (camera) {
        const float t = static_cast<float>(i) / kFrames * 6.2832f;
        camera->transform().SetPosition(start + Vec3(std::sin(t) * 1.5f, 0, std::cos(t) * 1.5f - 1.5f));
        camera->transform().SetEulerAngles(Vec3(5, static_cast<float>(i) * 0.6f, 0));
      }
      // Every other frame waits for each pass, for the split; the rest run as a game's frames do.
      const bool split = i % 2 == 1;
      renderer->timePasses = split;
      const double cpuStart = ThreadCpuMs();
      const double processStart = ProcessCpuMs();
      const auto a = Clock::now();
      engine->Step(1.0 / 60.0);
      const auto b = Clock::now();
      const auto stats = renderer->Render(target.framebuffer(), 1280, 720, false);
      cpu.push_back(ThreadCpuMs() - cpuStart);
      const auto f = Clock::now();
      glFinish();
      const double finishMs = std::chrono::duration<double, std::milli>(Clock::now() - f).count();
      const double processMs = ProcessCpuMs() - processStart;
      update.push_back(std::chrono::duration<double, std::milli>(b - a).count());
      draws.push_back(stats.drawCalls);
      own.push_back(stats.prepareMs);
      if (split) {
        shadow.push_back(stats.shadowMs);
        scene.push_back(stats.sceneMs);
        post.push_back(stats.postMs);
        continue;
      }
      submit.push_back(stats.submitMs);
      finish.push_back(finishMs);
      frame.push_back(update.back() + stats.submitMs + finishMs);
      processCpu.push_back(processMs);
    }
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["frame_ms"] = median(frame);
  state.counters["process_cpu_ms"] = median(processCpu);
  state.counters["update_ms"] = median(update);
  state.counters["submit_ms"] = median(submit);
  state.counters["gl_finish_ms"] = median(finish);
  state.counters["draw_calls"] = median(draws);
  state.counters["texture_mb"] = TextureMegabytes(world);
  state.counters["thread_cpu_ms"] = median(cpu);
  state.counters["own_cpu_ms"] = median(own);
  state.counters["shadow_ms"] = median(shadow);
  state.counters["scene_ms"] = median(scene);
  state.counters["post_ms"] = median(post);
  state.counters["level_1"] = level ? 1 : 0;
  state.SetLabel(level ? "Level_1" : "house made in code");
}
BENCHMARK(BM_HouseFrame)->ArgName("quality")->Arg(3)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);


// Loading Level_1 into a fresh engine: the scene file, its prefabs, the meshes (the imported
// furniture among them), pictures and materials, and the navigation mesh.
void BM_Level1Load(benchmark::State& state) {
  LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = CreateEngine(RuntimeOptions{});
    state.ResumeTiming();
    std::string error;
    if (!engine->scenes().LoadSceneNow("Level_1", &error)) {
      state.SkipWithError(("Level_1 refused: " + error).c_str());
      return;
    }
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Level1Load)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace nw
