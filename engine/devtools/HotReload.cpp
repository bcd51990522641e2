#include "engine/devtools/HotReload.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nw {

namespace {
std::vector<std::unique_ptr<ReloadKeeper>>& Keepers() {
  static std::vector<std::unique_ptr<ReloadKeeper>> keepers;
  return keepers;
}
}  // namespace

void AddReloadKeeper(std::unique_ptr<ReloadKeeper> keeper) { Keepers().push_back(std::move(keeper)); }

ReloadResult ReloadScene(Engine& engine) {
  const std::string name = engine.scenes().activeSceneName();
  std::vector<Json> kept;
  for (auto& k : Keepers()) kept.push_back(k->Keep(engine));
  std::string error;
  if (!engine.scenes().ReloadActiveScene(&error)) {
    ReloadResult refused{false, "Reload refused: " + error};
    Log::Error(refused.message);
    return refused;
  }
  for (size_t i = 0; i < kept.size(); ++i) Keepers()[i]->RestoreBeforeStart(engine, kept[i]);
  // The starts would run at the top of the next frame anyway; run now, the kept state goes on top.
  engine.scene().RunPendingStarts();
  for (size_t i = 0; i < kept.size(); ++i) Keepers()[i]->RestoreAfterStart(engine, kept[i]);
  ReloadResult done{true, "Reloaded " + name};
  Log::Info(done.message);
  return done;
}

}  // namespace nw
