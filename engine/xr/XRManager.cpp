#include "engine/xr/XRManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace nw {

XRManager* XRManager::Of(Engine& engine) { return engine.Get<XRManager>(); }

void XRManager::InitializeLoader() {
  if (state_ != State::Off) return;
  state_ = State::Loading;
  framesLeft_ = std::max(initializationFrames, 1);
}

void XRManager::BeginFrame() {
  if (!running_) return;
  const Input* input = Input::Of(engine_);
  Camera* camera = Camera::main(engine_);
  if (input && camera) camera->transform().SetLocalRotation(input->headRotation());
}

void XRManager::EndFrame() {
  // Counted at the end of the frame, so a loader begun in a frame is never ready in that frame.
  if (state_ == State::Loading && --framesLeft_ <= 0) state_ = State::Ready;
}

void XRManager::StartSubsystems() {
  if (activeLoader()) running_ = true;
}

void XRManager::StopSubsystems() { running_ = false; }

void XRManager::DeinitializeLoader() {
  running_ = false;
  state_ = State::Off;
  framesLeft_ = 0;
}

}  // namespace nw
