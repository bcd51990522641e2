#pragma once
// A running game with a hand-driven pointer, and a component that records the operations the
// interface calls on it.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

namespace nw::uitest {

class UiRecorder : public Component {
  NW_COMPONENT(UiRecorder)
 public:
  static void Describe(TypeBuilder<UiRecorder>& t);
  void Ping() { calls.push_back("Ping"); }
  void Sensitivity(float v) { calls.push_back("Sensitivity " + std::to_string(v)); }
  void ShowDescription(int i) { calls.push_back("ShowDescription " + std::to_string(i)); }
  std::vector<std::string> calls;
};

// What the devices hold, set by the test before each frame.
class HandInput : public InputBackend {
 public:
  explicit HandInput(DeviceState* want) : want_(want) {}
  void Poll(DeviceState& state, double) override {
    state.fingers = want_->fingers;
    state.mousePosition = want_->mousePosition;
    state.keys[static_cast<size_t>(KeyCode::Mouse0)] = want_->keys[static_cast<size_t>(KeyCode::Mouse0)];
  }

 private:
  DeviceState* want_;
};

class UiWorld {
 public:
  UiWorld() {
    world.input().SetBackend(std::make_unique<HandInput>(&devices));
    RenderWorld::Of(world.engine())->screen().SetResolution(1000, 500, false);
  }
  void Finger(int id, Vec2 at) { devices.fingers[id] = at; }
  void Lift(int id) { devices.fingers.erase(id); }
  void Mouse(Vec2 at, bool down) {
    devices.mousePosition = at;
    devices.keys[static_cast<size_t>(KeyCode::Mouse0)] = down;
  }
  TestWorld world;
  DeviceState devices;
};

}  // namespace nw::uitest
