#pragma once
// The designer's reload (F5 in the window, or a changed file under content/ while watching): the
// running scene and its prefabs are read from their files again and replace the scene, while the
// game carries over what the designer is in the middle of (where the player stands and looks, the
// stage) through the keepers it adds. A refused file leaves the running scene as it was.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace nw {

class Engine;
using Json = nlohmann::json;

// What the game carries over a reload. Keep reads the old scene; RestoreBeforeStart writes into
// the new one once its objects stand (creation hooks ran, starts have not), RestoreAfterStart once
// its starts ran, before its first frame.
class ReloadKeeper {
 public:
  virtual ~ReloadKeeper() = default;
  virtual Json Keep(Engine& engine) = 0;
  virtual void RestoreBeforeStart(Engine& engine, const Json& kept) = 0;
  virtual void RestoreAfterStart(Engine& engine, const Json& kept) = 0;
};

// Keepers live as long as the process; the game adds its own from a static initialiser.
void AddReloadKeeper(std::unique_ptr<ReloadKeeper> keeper);

struct ReloadResult {
  bool reloaded = false;
  std::string message;  // also written to the log: "Reloaded Level_1", "Reload refused: …"
};

// Between frames: reloads the active scene now.
ReloadResult ReloadScene(Engine& engine);

}  // namespace nw
