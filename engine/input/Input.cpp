#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace nw {

Input::Input(Engine& engine, std::unique_ptr<InputBackend> backend) : engine_(engine) {
  SetBackend(std::move(backend));
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
  backend_ = std::move(backend);
  if (backend_) backend_->Attach(*this);
}

Input* Input::Of(Engine& engine) { return engine.Get<Input>(); }

void Input::BeginFrame() {
  // Compared with what the last frame began with, so that a state set by a test between frames
  // reads as a change in the next one.
  before_ = begun_;
  now_.mouseDelta = Vec2(0.0f);
  if (backend_) backend_->Poll(now_, engine_.time().unscaledTime);
  begun_ = now_;
  if (now_.focused != before_.focused) engine_.SendApplicationPause(!now_.focused);

  // Touches: compare the fingers down now with those of the last frame.
  std::vector<Touch> next;
  for (const auto& [id, pos] : now_.fingers) {
    Touch t;
    t.fingerId = id;
    t.position = pos;
    auto was = before_.fingers.find(id);
    if (was == before_.fingers.end()) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = pos - was->second;
      t.phase = t.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    next.push_back(t);
  }
  for (const auto& [id, pos] : before_.fingers) {
    if (now_.fingers.count(id)) continue;
    Touch t;
    t.fingerId = id;
    t.position = pos;
    t.phase = TouchPhase::Ended;
    next.push_back(t);
  }
  touches_ = std::move(next);
}

float Input::GetAxisRaw(const std::string& name) const {
  if (name == "Mouse X") return now_.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return now_.mouseDelta.y * 0.1f;
  auto it = now_.axes.find(name);
  return it == now_.axes.end() ? 0.0f : std::clamp(it->second, -1.0f, 1.0f);
}

bool Input::anyKey() const {
  return std::any_of(now_.keys.begin(), now_.keys.end(), [](bool b) { return b; });
}

std::vector<std::string> Input::GetJoystickNames() const {
  std::vector<std::string> out;
  for (const auto& n : now_.joysticks)
    if (!n.empty()) out.push_back(n);
  return out;
}

}  // namespace nw
