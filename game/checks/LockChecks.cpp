// A lock opens with the item whose OBJECT is named as its itemName says: exactly, letter case
// included; the item's caption (its Interactable's _Name) does not count. A lock whose item no
// object in the scene carries stays locked for ever, unless something makes the item later.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChecks.h"
#include "engine/core/Suggest.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objItemHands.h"
#include "game/interaction/objItemInventory.h"

namespace {

std::vector<nw::GameObject*> Items(const nw::Scene& scene) {
  std::vector<nw::GameObject*> items;
  for (auto* i : scene.FindObjectsOfType<objItemInventory>(true)) items.push_back(&i->gameObject());
  for (auto* i : scene.FindObjectsOfType<objItemHands>(true)) items.push_back(&i->gameObject());
  return items;
}

// What the designer probably meant: an item captioned so, or one named nearly so.
std::string Hint(const std::string& wanted, const std::vector<nw::GameObject*>& items) {
  for (nw::GameObject* item : items) {
    auto* use = item->GetComponent<Interactable>();
    if (use && use->caption == wanted && item->name() != wanted)
      return "; '" + item->path() + "' is captioned '" + wanted + "', but a lock matches the item's object name: set "
             "itemName to '" + item->name() + "' or rename the object";
  }
  std::vector<std::string> names;
  for (nw::GameObject* item : items) names.push_back(item->name());
  return nw::DidYouMean(wanted, names, "item");
}

const bool registered = nw::RegisterSceneCheck([](const nw::Scene& scene, nw::CheckReport& report) {
  const auto items = Items(scene);
  for (Interactable* lock : scene.FindObjectsOfType<Interactable>(true)) {
    const std::string& wanted = lock->itemName;
    if (wanted.empty()) continue;
    bool found = false;
    for (nw::GameObject* item : items) found = found || item->name() == wanted;
    if (!found)
      report.Warn(&lock->gameObject(), "its lock needs the item '" + wanted +
                                           "', and no object in the scene with an objItemInventory or objItemHands "
                                           "is named so: the lock never opens" + Hint(wanted, items));
  }
});

}  // namespace
