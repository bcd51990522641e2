#pragma once
// A small running game for tests: an engine with every facility in its headless form, a private
// data folder, log capture and frame stepping with a fixed delta.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace nw {

class Input;

class TestWorld {
 public:
  explicit TestWorld(uint64_t seed = 1);
  ~TestWorld();

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  Input& input();
  LogCapture& log() { return log_; }
  const std::string& dataDir() const { return dataDir_; }

  // Frames of `dt` seconds (real time; scaled by the time scale).
  void Step(int frames = 1, double dt = kDt);
  // As many frames of `dt` as make up `seconds`.
  void StepSeconds(double seconds, double dt = kDt);

  // Loads a scene from a JSON string (registered as `name`); false with the message otherwise.
  bool LoadScene(const std::string& json, std::string* error = nullptr,
                 const std::string& name = "Test");
  GameObject* Create(const std::string& name, Transform* parent = nullptr);
  // Starts the simulated headset as a headset level does (a few frames): from then on head
  // tracking turns the main camera to the input's headset pose.
  void StartHeadset();
  GameObject* Find(const std::string& path) { return scene().Find(path, true); }

  static constexpr double kDt = 1.0 / 64.0;  // exact in binary, so fade step counts are exact

 private:
  LogCapture log_;
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace nw
