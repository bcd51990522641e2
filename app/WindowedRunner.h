#pragma once
// The game with its real backends: in a window (SDL input, vsync, real frame times), or
// offscreen through the same renderer with fixed frames, ending in a screenshot.
#include <string>

#include "app/Runner.h"

namespace nw {

struct ScreenOptions {
  int width = 1280, height = 720;  // the window's first size, or the offscreen picture's
  int quality = -1;                // graphics level 0..4; -1 keeps the engine's
  bool watchContent = false;       // --watch: reload when a file under the content folder changes
};

// Plays until the window closes or the game quits. Returns the process exit code.
int RunWindowed(const RunOptions& options, const ScreenOptions& screen);

// Steps fixed frames of options.dt up to `atSeconds`, drawing every one and playing the input
// script if there is one, and writes the last as a PNG (and the dump, when asked). Returns 0, or
// 2 with a message when the scene, the script, the GL context or a file fails.
int RunOffscreen(const RunOptions& options, const ScreenOptions& screen, const std::string& screenshot,
                 double atSeconds);

}  // namespace nw
