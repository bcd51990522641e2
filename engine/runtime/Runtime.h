#pragma once
// Puts an engine together with every facility the game uses. Headless by default: scripted input
// and the silent backends, so that the whole game runs without a window.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace nw {

class InputBackend;

struct RuntimeOptions {
  std::string contentDir;  // empty: the content folder of the source tree
  std::string dataDir;     // empty: $XDG_DATA_HOME/nightwake or ~/.local/share/nightwake
  uint64_t seed = 1;
  int64_t wallClock = 0;  // the local date and time at the start (Engine::wallClock()); 0: now
  std::unique_ptr<InputBackend> input;  // empty: no device input
  bool deviceAudio = false;  // play through the default sound device (silent without one)
};

std::string DefaultContentDir();
std::string DefaultDataDir();

std::unique_ptr<Engine> CreateEngine(RuntimeOptions options);

}  // namespace nw
