#pragma once
// Checks of a loaded scene for what keeps it from working as meant. The engine knows no game
// rules: the game registers its checks (a level's needed objects, locks and keys, doors) when its
// libraries load; the runner runs them after its scene loads and `nightwake --check` prints them.
//
// A refusal means the scene cannot work (the runner will not start it); a warning that it may not
// work as meant. Each finding names the object it is about and says what to add or change.
#include <functional>
#include <string>
#include <vector>

namespace nw {

class GameObject;
class Scene;

struct CheckFinding {
  bool refusal = false;
  std::string path;  // the object the finding is about; empty for the scene as a whole
  std::string message;
  // "Level_3.json: House/Door_3: …", control characters shown as \xNN
  std::string Text(const std::string& file) const;
  // The same after "refused: " or "warning: ".
  std::string Line(const std::string& file) const;
};

class CheckReport {
 public:
  void Warn(const GameObject* at, std::string message);
  void Refuse(const GameObject* at, std::string message);
  const std::vector<CheckFinding>& findings() const { return findings_; }
  bool refused() const;

 private:
  std::vector<CheckFinding> findings_;
};

using SceneCheck = std::function<void(const Scene&, CheckReport&)>;

// Returns true so that a check can register itself in a namespace-scope initialiser.
bool RegisterSceneCheck(SceneCheck check);
CheckReport RunSceneChecks(const Scene& scene);

}  // namespace nw
