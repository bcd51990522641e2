#include "engine/core/Engine.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Reflection.h"

namespace nw {

int64_t LocalClockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int64_t>(now) + local.tm_gmtoff;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      scenes_(std::make_unique<SceneManager>(*this)),
      scene_(std::make_unique<Scene>(*this)) {
  if (config_.wallClockStart == 0) config_.wallClockStart = LocalClockNow();
}

Engine::~Engine() {
  // Components may talk to facilities while they are torn down; facilities go last.
  scene_->DestroyAll();
  scene_.reset();
  scenes_.reset();
  routines_.reset();
  subsystems_.clear();
  while (!ordered_.empty()) ordered_.pop_back();
}

void Engine::SetTimeScale(double scale) { time_.timeScale = std::max(scale, 0.0); }

void Engine::Step(double realDelta) {
  realDelta = std::max(realDelta, 0.0);
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  ++time_.frameCount;
  // Input is read first, even while the game is frozen: it is what pauses the game and ends
  // the pause.
  for (auto& s : ordered_)
    if (s->runsWhilePaused()) s->BeginFrame();
  if (paused_) {
    time_.deltaTime = 0;
    return;
  }
  time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.timeSinceLevelLoad += time_.deltaTime;

  for (auto& s : ordered_)
    if (!s->runsWhilePaused()) s->BeginFrame();
  scene_->RunPendingStarts();

  // Fixed steps follow scaled time, so they all but stop while a menu pauses the game.
  fixedAccumulator_ += time_.deltaTime;
  const double frameDelta = time_.deltaTime;
  // As with waits, a step that is due to within rounding is due: at 50 fps every frame makes
  // exactly one 0.02 s step, never none and then two.
  while (fixedAccumulator_ >= time_.fixedDeltaTime * (1 - 1e-9)) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    scene_->ForEachBehaviour(hooks::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    for (auto& s : ordered_) s->FixedStep(time_.fixedDeltaTime);
    routines_->OnFixedStep();
    routines_->Resume(WaitKind::Fixed);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }

  scene_->RunPendingStarts();
  scene_->ForEachBehaviour(hooks::kUpdate, [](Component* c) { c->Update(); });
  routines_->Resume(WaitKind::Frame);
  for (auto& s : ordered_) s->AnimationStep(time_.deltaTime);
  for (auto& s : ordered_) s->NavigationStep(time_.deltaTime);
  scene_->ForEachBehaviour(hooks::kLateUpdate, [](Component* c) { c->LateUpdate(); });
  for (auto& s : ordered_) s->RenderStep();
  routines_->Resume(WaitKind::EndOfFrame);
  scene_->ProcessDestroys();
  scenes_->ProcessPending();
  for (auto& s : ordered_) s->EndFrame();
}

void Engine::SendApplicationPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (auto& s : ordered_) s->ApplicationPause(paused);
  scene_->ForEachBehaviour(hooks::kApplicationPause,
                           [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
  if (quitSent_) return;
  quitSent_ = true;
  scene_->ForEachBehaviour(hooks::kApplicationQuit, [](Component* c) { c->OnApplicationQuit(); });
}

void Engine::NotifySceneLoaded(const std::string& name) {
  time_.timeSinceLevelLoad = 0;
  for (auto& s : ordered_) s->OnSceneLoaded(name);
}

}  // namespace nw
