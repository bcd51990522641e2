/*
 * Measures how long a frame's fixed steps take and turns per-frame times into the overlay's lines.
 * BeginFrame must come first in a frame, as it clears the sum and sets the mark from which
 * FixedStep measures. HudText keeps two short queues, samples through AddFrame and log lines
 * through a sink, and Lines averages the first and appends the second.
 */
#include "app/FrameClock.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/window/HudValues.h"

namespace nw {

void FrameClock::BeginFrame() {
  mark_ = Clock::now();
  physicsMs_ = 0;
}

void FrameClock::FixedStep(double) {
  const auto now = Clock::now();
  // Moving the mark on after each step keeps a second step in the same frame from counting the
  // first one's time again.
  physicsMs_ += std::chrono::duration<double, std::milli>(now - mark_).count();
  mark_ = now;
}

HudText::HudText() {
  sink_ = Log::AddSink([this](const LogEntry& e) {
    // A text of 91 characters or more becomes 87 plus "...", 90 in all.
    log_.push_back(e.text.size() > 90 ? e.text.substr(0, 87) + "..." : e.text);
    if (log_.size() > kLogLines) log_.pop_front();
  });
}

HudText::~HudText() { Log::RemoveSink(sink_); }

void HudText::AddFrame(double frameMs, double updateMs, double physicsMs, double renderMs) {
  samples_.push_back({frameMs, updateMs, physicsMs, renderMs});
  if (samples_.size() > 60) samples_.pop_front();  // a second's average reads steadily
}

std::vector<std::string> HudText::Lines() const {
  Sample avg{0, 0, 0, 0};
  for (const auto& s : samples_) {
    avg.frame += s.frame;
    avg.update += s.update;
    avg.physics += s.physics;
    avg.render += s.render;
  }
  // Dividing by 1 when there are no samples gives zeros, not NaN. Three samples of 20 ms sum to
  // 60, so the rate is 1000 * 3 / 60 = 50 fps.
  const double n = samples_.empty() ? 1.0 : static_cast<double>(samples_.size());
  char line[160];
  std::vector<std::string> out;
  std::snprintf(line, sizeof line, "%.0f fps  %.2f ms a frame", avg.frame > 0 ? 1000.0 * n / avg.frame : 0.0, avg.frame / n);
  out.emplace_back(line);
  std::snprintf(line, sizeof line, "update %.2f ms (physics %.2f ms)  render %.2f ms", avg.update / n, avg.physics / n,
                avg.render / n);
  out.emplace_back(line);
  for (const auto& [name, value] : hud::Values()) out.push_back(name + ": " + value);
  out.emplace_back("");
  out.insert(out.end(), log_.begin(), log_.end());
  return out;
}

}  // namespace nw
