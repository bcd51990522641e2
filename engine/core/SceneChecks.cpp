/*
 * Collects the registered checks in one process-wide list and runs them over a scene, gathering
 * their warnings and refusals in a report.
 */
#include "engine/core/SceneChecks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace nw {

namespace {
std::vector<SceneCheck>& Checks() {
  // Built on first use, so a check registering from a namespace-scope initialiser in another
  // source file finds the list whatever the initialisation order.
  static std::vector<SceneCheck> checks;
  return checks;
}
}  // namespace

std::string CheckFinding::Text(const std::string& file) const {
  return EscapeControls(file + ": " + (path.empty() ? "" : path + ": ") + message);
}

std::string CheckFinding::Line(const std::string& file) const {
  return (refusal ? "refused: " : "warning: ") + Text(file);
}

void CheckReport::Warn(const GameObject* at, std::string message) {
  findings_.push_back({false, at ? at->path() : "", std::move(message)});
}

void CheckReport::Refuse(const GameObject* at, std::string message) {
  findings_.push_back({true, at ? at->path() : "", std::move(message)});
}

bool CheckReport::refused() const {
  // One refusal is enough; warnings alone leave the scene usable.
  return std::any_of(findings_.begin(), findings_.end(), [](const CheckFinding& f) { return f.refusal; });
}

bool RegisterSceneCheck(SceneCheck check) {
  Checks().push_back(std::move(check));
  return true;
}

// Checks run in the order they were registered, which also orders the findings.
CheckReport RunSceneChecks(const Scene& scene) {
  CheckReport report;
  for (const SceneCheck& check : Checks()) check(scene, report);
  return report;
}

}  // namespace nw
