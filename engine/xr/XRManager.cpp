#include "engine/xr/XRManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace nw {

XRManager* XRManager::Of(Engine& engine) { return engine.Get<XRManager>(); }

void XRManager::InitializeLoader() {
  if (state_ != State::Off) return;
  state_ = State::Loading;
  framesLeft_ = std::max(initializationFrames, 1);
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
