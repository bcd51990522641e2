#pragma once
// --mode, --stage, --difficulty, --slot: a level started as the main menu would start it (see
// game/flow/LevelLaunch.h). Bad values are refused with the option's name and what it takes.
#include <CLI/CLI.hpp>
#include <string>

#include "game/flow/LevelLaunch.h"

namespace nw::options {

// Adds the four options; they fill `launch` as they are parsed.
void AddLaunchOptions(CLI::App& app, LevelLaunch& launch);
// Why the parsed choices cannot run, or "": a recording names only its scene and seed, so a run
// started otherwise could not be replayed.
std::string LaunchProblem(const LevelLaunch& launch, bool recordedOrReplayed);

}  // namespace nw::options
