/*
 * Registers the launch options with CLI11 and judges afterwards whether the chosen values can go
 * together. Each option's text is parsed and stored while the command line is read, so
 * LaunchProblem has a meaning only once parsing is over.
 */
#include "app/LaunchOptions.h"

#include <string>

#include "game/flow/Stages.h"

namespace nw::options {

namespace {
// An option whose text `parse` turns into the value (nullopt: refused, naming what it takes).
template <class T, class Parse>
void Add(CLI::App& app, const std::string& name, std::optional<T>& out, Parse parse, const std::string& takes,
         const std::string& meaning) {
  // The callback runs after Add has returned, so it copies the parser and the names. The value is
  // held by reference, and `launch` must therefore outlive the parsing.
  app.add_option_function<std::string>(
         name,
         [&out, parse, name, takes](const std::string& text) {
           out = parse(text);
           if (!out) throw CLI::ValidationError(name, "'" + text + "' is not one of " + takes);
         },
         meaning)
      ->type_name(takes);
}

// std::stoi stops at the first character it can't use, so the length is compared too: "3x" gives 3
// with one character used of two, and is refused. Empty or overflowing text throws and ends as
// nullopt.
std::optional<int> WholeIn(const std::string& text, int lo, int hi) {
  size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != text.size() || n < lo || n > hi) return std::nullopt;
  return n;
}
}  // namespace

void AddLaunchOptions(CLI::App& app, LevelLaunch& launch) {
  const std::string stages = "1.." + std::to_string(Stages::kLastStage);
  Add(app, "--mode", launch.mode, level_launch::ParseMode, level_launch::kModeNames, "Control mode, as the menu sets it");
  Add(app, "--stage", launch.stage, [](const std::string& t) { return WholeIn(t, 1, Stages::kLastStage); }, stages,
      "Stage the level begins at");
  Add(app, "--difficulty", launch.difficulty, level_launch::ParseDifficulty, level_launch::kDifficultyNames,
      "Difficulty for this run");
  Add(app, "--slot", launch.slot, [](const std::string& t) { return WholeIn(t, 1, 3); }, "1..3",
      "Save slot the level saves into");
}

std::string LaunchProblem(const LevelLaunch& launch, bool recordedOrReplayed) {
  if (const std::string why = level_launch::Conflict(launch); !why.empty()) return why;
  if (launch.chosen() && recordedOrReplayed) return "--mode, --stage, --difficulty and --slot cannot be recorded or replayed";
  return "";
}

}  // namespace nw::options
