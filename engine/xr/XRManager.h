#pragma once
// The headset runtime. Starting it takes a few frames: InitializeLoader() begins, and the loader
// is ready once isInitializationComplete() turns true (a routine polls it each frame). Then
// activeLoader() names the headset runtime found, or is null when no headset answered, and
// StartSubsystems() switches head tracking and the headset display on. On the desktop the loader
// is a simulated headset whose pose is the input's headset pose. Every call is safe to repeat and
// safe in any state: levels stop the runtime at every touch-play start, whether it ran or not.
//
// While the subsystems run, head tracking drives the main camera: at the start of every frame,
// right after the input is read, the camera's local rotation becomes the headset pose, so
// everything that looks through the camera (the view ray, the reticle, walking by looking down,
// the inventory's look-down, the drawing) sees where the head is turned.
#include <string>

#include "engine/core/Subsystem.h"

namespace nw {

class Engine;

struct XRLoader {
  std::string name;
};

class XRManager : public Subsystem {
 public:
  explicit XRManager(Engine& engine) : engine_(engine) {}
  static XRManager* Of(Engine& engine);

  // Begins loading (nothing happens when it is loading or loaded already).
  void InitializeLoader();
  bool isInitializationComplete() const { return state_ == State::Ready; }
  bool isInitializing() const { return state_ == State::Loading; }
  // Null before initialisation completes, and when no headset was found.
  const XRLoader* activeLoader() const { return ready() && headsetPresent ? &loader_ : nullptr; }
  void StartSubsystems();
  void StopSubsystems();
  bool subsystemsRunning() const { return running_; }
  void DeinitializeLoader();

  // The simulated runtime: whether a headset answers, and how many frames loading takes.
  bool headsetPresent = true;
  int initializationFrames = 2;

  void BeginFrame() override;
  void EndFrame() override;

 private:
  enum class State { Off, Loading, Ready };
  bool ready() const { return state_ == State::Ready; }
  Engine& engine_;
  State state_ = State::Off;
  int framesLeft_ = 0;
  bool running_ = false;
  XRLoader loader_{"Simulated Headset"};
};

}  // namespace nw
