#pragma once
// Playing a recording back headless (see engine/runtime/SessionReplay.h), or turning it into an
// input script.
#include "app/Runner.h"

namespace nw {

// --replay FILE headless: plays the recording frame for frame; with --replay-check, exits 1 at the
// first frame whose log differs from the recorded one (or at a final state that differs).
// --to-script OUT writes the input script instead.
int RunReplay(const RunOptions& options);

// The message a failed --replay-check prints: what differs, and where.
std::string ReplayDifference(const RunOptions& options, const std::string& difference);

}  // namespace nw
