#include "engine/core/Routine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace nw {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.task) p.task->top = p.parent;
    return p.parent;
  }
  if (p.task) p.task->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an error: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an error");
  }
}

std::coroutine_handle<> Routine::SubAwaiter::await_suspend(Handle parent) {
  auto& cp = child.promise();
  cp.task = parent.promise().task;
  cp.parent = parent;
  if (cp.task) cp.task->top = child;
  return child;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  if (!t) return;
  const Time& time = t->scheduler->time();
  t->wait = std::move(request);
  t->waitStartTime = t->wait.kind == WaitKind::RealTime ? time.unscaledTime : time.time;
  t->waitFrame = time.frameCount;
  t->waitFixedStep = t->scheduler->fixedSteps();
}

bool RoutineHandle::running() const {
  auto t = task_.lock();
  return t && !t->done && !t->stopRequested;
}

RoutineTask* RoutineHandle::task() const {
  auto t = task_.lock();
  return t && !t->done ? t.get() : nullptr;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& t : tasks_)
    if (t->root) t->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  auto task = std::make_shared<RoutineTask>();
  task->scheduler = this;
  task->owner = owner;
  task->root = routine.release();
  if (!task->root) return {};
  task->top = task->root;
  task->root.promise().task = task.get();
  tasks_.push_back(task);
  if (owner) owner->routines_.push_back(task.get());
  RunStep(task);
  return RoutineHandle(task);
}

void RoutineScheduler::RunStep(const std::shared_ptr<RoutineTask>& keep) {
  RoutineTask& t = *keep;
  t.wait = {};
  t.running = true;
  ++resumeDepth_;
  LogScope at(t.owner ? &t.owner->gameObject() : nullptr);
  t.top.resume();
  --resumeDepth_;
  t.running = false;
  if (t.done || t.stopRequested) Finish(t);
}

void RoutineScheduler::Finish(RoutineTask& t) {
  if (t.root) {
    t.root.destroy();  // also destroys any nested routine it was waiting on
    t.root = {};
  }
  t.done = true;
  // What the wait holds (a predicate's captures) goes with the routine, not with a later sweep of
  // the list; a predicate being polled right now is let go by that sweep instead.
  if (!t.polling) t.wait = {};
  if (t.owner) {
    auto& list = t.owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), &t), list.end());
    t.owner = nullptr;
  }
}

void RoutineScheduler::Stop(RoutineTask* task) {
  if (!task || task->done) return;
  if (task->running) {
    // Stopped from inside its own step: it runs on to its next wait, then it is dropped.
    task->stopRequested = true;
    return;
  }
  Finish(*task);
}

namespace {
// Game time is summed frame by frame, and the sum drifts by rounding: fifty frames of 0.02 s add
// up to 0.9999999999999999. A wait has passed when it is reached to within a millionth of this
// frame (and the rounding that the size of the clock brings), far below anything a frame shows,
// so a wait ending on a frame boundary ends on that frame and not one later.
bool Reached(double elapsed, double wanted, double frame, double clock) {
  return elapsed >= wanted - (1e-6 * frame + 1e-13 * std::abs(clock));
}
}  // namespace

bool RoutineScheduler::Ready(RoutineTask& t, WaitKind phase) const {
  const WaitKind k = t.wait.kind;
  switch (phase) {
    case WaitKind::EndOfFrame:
      return k == WaitKind::EndOfFrame;
    case WaitKind::Fixed:
      return k == WaitKind::Fixed && fixedSteps_ > t.waitFixedStep;
    default:
      break;
  }
  if (time_.frameCount <= t.waitFrame) return false;
  switch (k) {
    case WaitKind::Frame:
      return true;
    case WaitKind::Time:
      return Reached(time_.time - t.waitStartTime, t.wait.seconds, time_.deltaTime, time_.time);
    case WaitKind::RealTime:
      return Reached(time_.unscaledTime - t.waitStartTime, t.wait.seconds, time_.unscaledDeltaTime,
                     time_.unscaledTime);
    case WaitKind::Until: {
      if (!t.wait.until) return true;
      t.polling = true;
      const bool ready = t.wait.until();
      t.polling = false;
      return ready;
    }
    default:
      return false;
  }
}

void RoutineScheduler::Resume(WaitKind phase) {
  // Routines started during this pass are appended and already ran their first step.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    RoutineTask& peek = *tasks_[i];
    if (peek.done || peek.running || !Ready(peek, phase)) continue;
    // A copy: the step may start routines and move the list.
    RunStep(std::shared_ptr<RoutineTask>(tasks_[i]));
  }
  if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::shared_ptr<RoutineTask>& t) { return t->done; }),
               tasks_.end());
}

size_t RoutineScheduler::count() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                           [](const auto& t) { return !t->done; }));
}

}  // namespace nw
