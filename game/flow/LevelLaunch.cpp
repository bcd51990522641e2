/*
 * Turns command-line choices into the state a level reads when it starts. The parsers return
 * nothing for unknown text, and Conflict names choices that exclude each other. Prepare must run
 * before the level loads, so that Management finds the settings object in its Awake, and Apply
 * after loading but before the first frame, so that Management's Start sees the chosen stage.
 */
#include "game/flow/LevelLaunch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "game/flow/Management.h"
#include "game/flow/Settings.h"

namespace level_launch {

namespace {
// The unsigned char parameter matters: toupper is undefined for negative values other than EOF.
std::string Upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// A stage alone, for example, gives Keyboard, while no choice at all gives Developer.
LaunchMode ModeOf(const LevelLaunch& launch) {
  if (launch.mode) return *launch.mode;
  return launch.chosen() ? LaunchMode::Keyboard : LaunchMode::Developer;
}

// The control flags the main menu's mode buttons set.
void SetMode(Settings& s, LaunchMode mode) {
  // All four flags are assigned, so saved values cannot leak into the run. Touch leaves all of
  // them false, Gaze sets useVR alone, and Gamepad sets useVR with useController.
  s.useKeyboard = mode == LaunchMode::Keyboard;
  s.useVR = mode == LaunchMode::Gaze || mode == LaunchMode::GazeTouch || mode == LaunchMode::Gamepad;
  s.useVRTouch = mode == LaunchMode::GazeTouch;
  s.useController = mode == LaunchMode::Gamepad;
  if (mode == LaunchMode::Gamepad) {
    // What the gamepad page teaches for a common pad: the left stick walks, A acts, B runs.
    s.xAxis = "Horizontal";
    s.yAxis = "Vertical";
    s.btnFire1 = static_cast<int>(nw::KeyCode::JoystickButton0);
    s.btnFire2 = static_cast<int>(nw::KeyCode::JoystickButton0) + 1;
  }
}
}  // namespace

std::optional<LaunchMode> ParseMode(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, LaunchMode>, 6> kModes{{
      {"developer", LaunchMode::Developer},
      {"keyboard", LaunchMode::Keyboard},
      {"touch", LaunchMode::Touch},
      {"gaze", LaunchMode::Gaze},
      {"gaze-touch", LaunchMode::GazeTouch},
      {"gamepad", LaunchMode::Gamepad},
  }};
  for (const auto& [n, m] : kModes)
    if (n == name) return m;
  return std::nullopt;
}

std::optional<Difficulty> ParseDifficulty(std::string_view text) {
  static constexpr std::array<std::string_view, 5> kNames{"GHOST", "EASY", "MEDIUM", "HARD", "HORROR"};
  // Case does not matter, and the index is the enum's number: "horror" matches at 4, which is
  // Horror.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (Upper(text) == kNames[i]) return static_cast<Difficulty>(i);
  int n = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be a number from 0 to 4: "3" gives Hard, while "3x", "5" and an empty text
  // give nothing.
  if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > 4) return std::nullopt;
  return static_cast<Difficulty>(n);
}

std::string Conflict(const LevelLaunch& launch) {
  // Only an explicit developer mode can get past this line with a difficulty or a slot, since
  // either one without a mode means Keyboard.
  if (ModeOf(launch) != LaunchMode::Developer) return "";
  if (launch.difficulty) return "--difficulty has no use with --mode developer (developer mode has no settings)";
  if (launch.slot) return "--slot has no use with --mode developer (developer mode keeps no saves)";
  return "";
}

void Prepare(nw::Engine& engine, const LevelLaunch& launch) {
  const LaunchMode mode = ModeOf(launch);
  if (mode == LaunchMode::Developer) return;
  nw::GameObject* go = engine.scene().CreateGameObject("Settings");
  go->SetTag("Settings");
  // Its creation loads the saved settings; the run's choices go over them.
  Settings* s = go->AddComponent<Settings>();
  // Has to follow AddComponent, or the loaded settings would overwrite the mode.
  SetMode(*s, mode);
  if (launch.difficulty) s->HoldDifficultyForRun(*launch.difficulty);
  s->savegameSlot = launch.slot.value_or(1);
  // A new game, as the menu starts one.
  s->loadNextStage = false;
  // With actStage 0 and nothing to resume, InitializeGame begins at Management's own Stage, which
  // Apply may set.
  s->actStage = 0;
}

bool Apply(nw::Engine& engine, const LevelLaunch& launch, std::string& error) {
  // A start without choices passes for any scene, level or not.
  if (!launch.chosen()) return true;
  nw::GameObject* m = engine.scene().FindWithTag("Management");
  Management* management = m ? m->GetComponent<Management>() : nullptr;
  if (!management) {
    error = "--mode, --stage, --difficulty and --slot start a level; this scene has no \"Management\"";
    return false;
  }
  if (launch.stage) management->Stage = *launch.stage;
  return true;
}

}  // namespace level_launch
