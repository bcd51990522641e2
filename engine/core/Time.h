#pragma once
// Game time, kept in double precision so that waits still finish under the pause time scales
// (1e-5 and 1e-6).
#include <cstdint>

namespace nw {

struct Time {
  double time = 0;              // scaled seconds since the engine started, across scenes
  double unscaledTime = 0;      // real seconds since the engine started
  double deltaTime = 0;         // scaled length of this frame (the fixed step inside fixed updates)
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;  // cap on one frame's real length
  double fixedTime = 0;                 // scaled time of the latest fixed step
  double timeSinceLevelLoad = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;
};

}  // namespace nw
