#pragma once
// The headless runner: loads a scene, steps it with a fixed frame time and prints the engine log.
#include <cstdint>
#include <optional>
#include <string>

namespace nw {

struct RunOptions {
  std::string scene;
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  double dt = 1.0 / 60.0;
  uint64_t seed = 1;
  std::string inputScript;
  std::string dataDir;
  std::string contentDir;
  std::string dumpPath;
};

// Returns the process exit code: 0, or 2 with a message on standard error when the scene or the
// input script is refused.
int RunHeadless(const RunOptions& options);

}  // namespace nw
