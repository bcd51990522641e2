#pragma once
// Routines: timed sequences written as C++20 coroutines that run across frames.
//
//   nw::Routine Blink() { light->SetEnabled(false); co_await nw::Wait(0.2); light->SetEnabled(true); }
//   handle = StartRoutine(Blink());
//
// The first step runs at once, inside StartRoutine. A routine belongs to the component that
// started it and ends when that component's object is deactivated or destroyed. Parameters are
// taken by value; after every wait, check weak handles to other objects before using them.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nw {

class Component;
class RoutineScheduler;
struct RoutineTask;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  // Awaiting a routine runs it nested: the caller continues when it has finished.
  struct SubAwaiter {
    Handle child;
    bool await_ready() { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() {}
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  SubAwaiter operator co_await() & { return SubAwaiter{h_}; }
  SubAwaiter operator co_await() && { return SubAwaiter{h_}; }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

enum class WaitKind { None, Frame, Time, RealTime, EndOfFrame, Fixed, Until };

// What a routine waits for, set by the awaitables below.
struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> until;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time: resumes on the first later frame at which that much time
// has passed (a wait of 0 lasts one frame).
inline WaitAwaiter Wait(double seconds) { return {{WaitKind::Time, seconds, {}}}; }
// Waits real seconds, unaffected by the time scale.
inline WaitAwaiter WaitRealtime(double seconds) { return {{WaitKind::RealTime, seconds, {}}}; }
inline WaitAwaiter NextFrame() { return {{WaitKind::Frame, 0, {}}}; }
// Resumes at the end of the current frame, after rendering.
inline WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
// Resumes after the next fixed (physics) step.
inline WaitAwaiter WaitFixed() { return {{WaitKind::Fixed, 0, {}}}; }
// Until's awaiter. It can be awaited only as a named variable:
//   auto ready = Until([this] { return done_; });
//   co_await ready;
// `co_await Until([...] {...})` does not compile, on purpose: the compiler we build with (GCC 12)
// destroys the temporaries of a co_await expression twice, so a predicate owning anything (a
// shared pointer, a string) would be freed twice. What the predicate holds is let go as soon as
// its routine ends.
class UntilAwaiter {
 public:
  explicit UntilAwaiter(std::function<bool()> predicate) : request_{WaitKind::Until, 0, std::move(predicate)} {}
  struct Named {
    WaitRequest* request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { WaitAwaiter{std::move(*request)}.await_suspend(h); }
    void await_resume() const noexcept {}
  };
  Named operator co_await() & { return {&request_}; }
  Named operator co_await() && = delete;

 private:
  WaitRequest request_;
};
// Polled once a frame, from the next frame on.
inline UntilAwaiter Until(std::function<bool()> predicate) { return UntilAwaiter(std::move(predicate)); }
inline Routine&& Sub(Routine&& r) { return std::move(r); }

// A weak handle to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  RoutineTask* task() const;
  void reset() { task_.reset(); }

 private:
  std::weak_ptr<RoutineTask> task_;
};

struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> top;  // the innermost routine that is running or waiting
  WaitRequest wait;
  double waitStartTime = 0;
  int64_t waitFrame = 0;
  int64_t waitFixedStep = 0;
  bool running = false;
  bool done = false;
  bool stopRequested = false;
  bool polling = false;  // its Until predicate is being asked
};

struct Time;

// Owns every running routine and resumes them in the order they were started.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineTask* task);
  // Resumes the routines whose wait of this kind is over.
  void Resume(WaitKind phase);
  void OnFixedStep() { ++fixedSteps_; }
  size_t count() const;
  const Time& time() const { return time_; }
  int64_t fixedSteps() const { return fixedSteps_; }

 private:
  friend struct WaitAwaiter;
  bool Ready(RoutineTask& t, WaitKind phase) const;
  void RunStep(const std::shared_ptr<RoutineTask>& t);
  void Finish(RoutineTask& t);
  void Compact();

  const Time& time_;
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  int64_t fixedSteps_ = 0;
  int resumeDepth_ = 0;
};

}  // namespace nw
