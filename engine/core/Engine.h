#pragma once
// The running game: time, the scene, routines, the scene manager and the facilities, stepped one
// frame at a time in a fixed order.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace nw {

// The local date and time now, in seconds since 1970 as if the local time were UTC.
int64_t LocalClockNow();

struct EngineConfig {
  std::string contentDir;  // scenes, prefabs, sounds and pictures
  std::string dataDir;     // save games and settings
  uint64_t seed = 1;
  bool isEditor = false;
  int64_t wallClockStart = 0;  // the local date and time at the start (see wallClock()); 0: now
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Scene& scene() { return *scene_; }
  const Time& time() const { return time_; }
  // The local date and time the game reads, in seconds since 1970 as if the local time were UTC
  // (read it with gmtime): the start's plus the real time played, so that a replay of a session
  // reads the dates the session read, wherever it runs.
  int64_t wallClock() const { return config_.wallClockStart + static_cast<int64_t>(time_.unscaledTime); }
  void SetTimeScale(double scale);
  double timeScale() const { return time_.timeScale; }
  void SetFixedDeltaTime(double dt) { time_.fixedDeltaTime = dt; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return *routines_; }
  SceneManager& scenes() { return *scenes_; }

  // Facilities, one of each type, stepped in the order they were installed.
  template <class T>
  T* Get() const {
    auto it = subsystems_.find(std::type_index(typeid(T)));
    return it == subsystems_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  T& Install(std::unique_ptr<T> s) {
    T& ref = *s;
    subsystems_[std::type_index(typeid(T))] = s.get();
    ordered_.push_back(std::move(s));
    return ref;
  }
  const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return ordered_; }

  // One frame of `realDelta` real seconds.
  void Step(double realDelta);

  // The application's life.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The game loses or regains the player (the window's focus). While paused the game is frozen:
  // frames only read the input, so game time, physics, routines, animation, navigation and sound
  // stand still until the pause ends. Repeating the current state does nothing.
  void SendApplicationPause(bool paused);
  bool applicationPaused() const { return paused_; }
  void SendApplicationQuit();
  // Called by the scene manager when a new scene stands.
  void NotifySceneLoaded(const std::string& name);

 private:
  EngineConfig config_;
  Time time_;
  Random random_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  bool paused_ = false;
  std::unordered_map<std::type_index, Subsystem*> subsystems_;
  std::vector<std::unique_ptr<Subsystem>> ordered_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace nw
