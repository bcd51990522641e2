/*
 * Looks through a loaded level for the objects, tags and components that other code finds by name
 * or tag. One registered check first asks IsLevel, then runs three independent parts, so a single
 * pass can report problems from each of them. Refuse marks what the level cannot do without, and
 * Warn what it can still run with.
 */
#include "game/checks/LevelChecks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChecks.h"
#include "game/flow/Management.h"
#include "game/flow/Stages.h"
#include "game/interaction/Interactable.h"
#include "game/player/Player.h"

bool IsLevel(const nw::Scene& scene) { return scene.FindObjectOfType<Player>(true) != nullptr; }

namespace {

void CheckManagement(const nw::Scene& scene, nw::CheckReport& report) {
  const auto all = scene.FindObjectsOfType<Management>(true);
  if (all.empty()) {
    report.Refuse(nullptr,
                  "a level needs its Management object, or the player stands frozen: add { \"name\": \"Management\", "
                  "\"tag\": \"Management\", \"components\": [ { \"component\": \"Management\" }, { \"component\": "
                  "\"Stages\" } ] }");
    return;
  }
  // Only the first Management found is judged for its tag, components and name. The three tests do
  // not exclude each other, so an object that fails them all gets three reports.
  nw::GameObject& g = all.front()->gameObject();
  if (g.tag() != "Management")
    report.Refuse(&g, "tag it \"Management\": the level's start and every trigger find their Management by that tag");
  if (!g.GetComponent<Stages>())
    report.Refuse(&g, "add the Stages component beside Management: it runs the level's start-up");
  if (g.name() != "Management")
    report.Warn(&g, "name it \"Management\": call lists reach the level's Management by that path");
  // Starts at 1 because entry 0 was judged above: three Managements give two warnings, each on the
  // surplus object and naming the first.
  for (size_t i = 1; i < all.size(); ++i)
    report.Warn(&all[i]->gameObject(), "a second Management: the level uses only the first, '" + g.path() + "'");
}

void CheckPlayer(const nw::Scene& scene, nw::CheckReport& report) {
  Player* player = scene.FindObjectOfType<Player>(true);
  if (!player) {
    report.Refuse(nullptr, "a level needs the player: add { \"prefab\": \"Player\", \"name\": \"Player\", "
                           "\"position\": [x, 0, z] } where the player wakes");
    return;
  }
  // The spelling is part of the rule: the comparison is exact, so an object tagged "Player" is
  // refused.
  if (player->gameObject().tag() != "Playr")
    report.Refuse(&player->gameObject(), "tag it \"Playr\" (as the Player prefab is): everything that looks for the "
                                         "player finds it by that tag");
}

void CheckObjects(const nw::Scene& scene, nw::CheckReport& report) {
  // One object with the tag is enough, whatever its name. When there is none, the scene's contents
  // decide how serious that is: an Interactable makes it a refusal that names the one found as an
  // example, and without one it stays a warning.
  if (scene.FindWithTag("Objects")) return;
  const std::string what =
      "a level needs an object tagged \"Objects\" (the home of the interaction icons and the enemies): add "
      "{ \"name\": \"Objects\", \"tag\": \"Objects\" }";
  // Without it every interactable logs "Objects Missing!" and shows no icon.
  if (Interactable* first = scene.FindObjectOfType<Interactable>(true))
    report.Refuse(nullptr, what + "; without it '" + first->gameObject().path() +
                               "' and every other interactable log \"Objects Missing!\" and show no icon");
  else
    report.Warn(nullptr, what);
}

// The constant exists for its initialiser, which hands the check over during static
// initialisation, so no other code has to call it.
const bool registered = nw::RegisterSceneCheck([](const nw::Scene& scene, nw::CheckReport& report) {
  if (!IsLevel(scene)) return;
  CheckManagement(scene, report);
  CheckPlayer(scene, report);
  CheckObjects(scene, report);
});

}  // namespace
