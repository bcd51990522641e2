#pragma once
// A level started from the command line the way the main menu starts one, so that a save point,
// a late stage or a control mode can be tried at once: a settings object made for the run with
// the chosen control mode, difficulty and save slot, holding a new game (nothing to resume), and
// the stage the level begins at. `developer` makes no settings object: the level runs in
// developer mode, as a level started on its own does.
#include <optional>
#include <string>
#include <string_view>

#include "game/flow/Difficulty.h"

namespace nw {
class Engine;
}

enum class LaunchMode { Developer, Keyboard, Touch, Gaze, GazeTouch, Gamepad };

struct LevelLaunch {
  std::optional<LaunchMode> mode;  // none: keyboard when another choice is given, else developer
  std::optional<int> stage;
  std::optional<Difficulty> difficulty;
  std::optional<int> slot;
  bool chosen() const { return mode || stage || difficulty || slot; }
};

namespace level_launch {

// The names --mode takes and --difficulty takes besides 0..4, for parsing and for messages.
std::optional<LaunchMode> ParseMode(std::string_view name);
std::optional<Difficulty> ParseDifficulty(std::string_view text);
inline constexpr const char* kModeNames = "developer, keyboard, touch, gaze, gaze-touch, gamepad";
inline constexpr const char* kDifficultyNames = "0..4 or GHOST, EASY, MEDIUM, HARD, HORROR";

// Why the choices cannot go together (a difficulty or a slot in developer mode), or "".
std::string Conflict(const LevelLaunch& launch);
// Before the level loads: the run's settings object (none in developer mode).
void Prepare(nw::Engine& engine, const LevelLaunch& launch);
// After it loaded, before its first frame: the start stage. False, with the reason, when the
// scene is no level (it has no "Management").
bool Apply(nw::Engine& engine, const LevelLaunch& launch, std::string& error);

}  // namespace level_launch
