// What a level keeps when the designer reloads it (F5): where the player stands and looks, and
// the stage. The new scene starts at the kept stage, as if the level had been entered there, and
// the player is put back after the level's start-up turned the head to its start.
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/devtools/HotReload.h"
#include "engine/render/Camera.h"
#include "game/flow/Management.h"
#include "game/flow/Settings.h"

namespace {

nw::GameObject* PlayerObject(nw::Engine& e) { return e.scene().FindWithTag("Playr"); }

// The view as the mouse turns it: the head takes the yaw, the camera the pitch (see ViewTurn).
nw::Transform* ViewCamera(nw::GameObject& player) {
  nw::Camera* cam = player.GetComponentInChildren<nw::Camera>(true);
  return cam ? &cam->transform() : nullptr;
}
nw::Transform* Head(nw::Transform* camera) {
  nw::Transform* eyes = camera ? camera->parent() : nullptr;
  return eyes ? eyes->parent() : nullptr;
}

nw::Json Vec(nw::Vec3 v) { return nw::Json::array({v.x, v.y, v.z}); }
nw::Vec3 Vec(const nw::Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

class LevelReloadKeeper : public nw::ReloadKeeper {
 public:
  nw::Json Keep(nw::Engine& e) override {
    nw::Json kept = nw::Json::object();
    if (nw::GameObject* m = e.scene().FindWithTag("Management"))
      if (auto* management = m->GetComponent<Management>()) kept["stage"] = management->Stage;
    if (nw::GameObject* player = PlayerObject(e)) {
      kept["position"] = Vec(player->transform().position());
      nw::Transform* camera = ViewCamera(*player);
      if (camera) kept["pitch"] = Vec(camera->localEulerAngles());
      if (nw::Transform* head = Head(camera)) kept["yaw"] = Vec(head->localEulerAngles());
    }
    return kept;
  }

  void RestoreBeforeStart(nw::Engine& e, const nw::Json& kept) override {
    if (kept.contains("stage"))
      if (nw::GameObject* m = e.scene().FindWithTag("Management"))
        if (auto* management = m->GetComponent<Management>()) {
          const int stage = kept["stage"].get<int>();
          management->Stage = stage;
          // A level entered from the menu continues after the stage reached before it.
          if (Settings* s = Settings::instance(); s && s->actStage > 0 && management->loadableStage)
            s->actStage = stage - 1;
        }
    if (kept.contains("position"))
      if (nw::GameObject* player = PlayerObject(e)) player->transform().SetPosition(Vec(kept["position"]));
  }

  void RestoreAfterStart(nw::Engine& e, const nw::Json& kept) override {
    nw::GameObject* player = PlayerObject(e);
    nw::Transform* camera = player ? ViewCamera(*player) : nullptr;
    if (camera && kept.contains("pitch")) camera->SetLocalEulerAngles(Vec(kept["pitch"]));
    if (nw::Transform* head = Head(camera); head && kept.contains("yaw")) head->SetLocalEulerAngles(Vec(kept["yaw"]));
  }
};


[[maybe_unused]] const bool registered = (nw::AddReloadKeeper(std::make_unique<LevelReloadKeeper>()), true);

}  // namespace
