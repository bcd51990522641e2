#pragma once
// Where a frame's time goes, for the heads-up overlay and the render benchmark: the engine's
// update, its share spent in the fixed steps (physics and the fixed updates), and drawing. The
// clock is a facility installed last, so its hooks run after every other facility's.
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace nw {

class FrameClock : public Subsystem {
 public:
  void BeginFrame() override;
  void FixedStep(double dt) override;
  // The fixed steps of the last frame, in milliseconds.
  double physicsMs() const { return physicsMs_; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point mark_;
  double physicsMs_ = 0;
};

// The heads-up overlay's text (F3): frame rate and time split, the values the game set with
// nw::hud::SetValue (the stage it is in), and the last log lines.
class HudText {
 public:
  HudText();
  ~HudText();
  HudText(const HudText&) = delete;
  HudText& operator=(const HudText&) = delete;
  void AddFrame(double frameMs, double updateMs, double physicsMs, double renderMs);
  std::vector<std::string> Lines() const;

 private:
  static constexpr size_t kLogLines = 8;
  struct Sample {
    double frame, update, physics, render;
  };
  std::deque<Sample> samples_;
  std::deque<std::string> log_;
  int sink_;
};

}  // namespace nw
