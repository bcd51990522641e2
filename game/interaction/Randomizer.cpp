/*
 * Deals the children of one source object out to tagged spots in a single pass at start. Each item
 * draws a random spot, moves under it, is turned while it reports a collision and tries remain, is
 * brought to rest and has its icon generated.
 */
#include "game/interaction/Randomizer.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objItemHands.h"
#include "game/interaction/objItemInventory.h"

NW_REGISTER_COMPONENT(Randomizer)

namespace {
constexpr int kTries = 100, kLiftFrom = 51;
constexpr float kLift = 0.02f;
}  // namespace

void Randomizer::Describe(nw::TypeBuilder<Randomizer>& t) {
  t.Summary(
      "Scatters the level's collectable items over the marked spots when the level starts, so that no two games "
      "hide them alike.");
  t.Field("_ItemSource", &Randomizer::itemSource).Field("_SpotTag", &Randomizer::spotTag);
}

void Randomizer::Start() {
  if (!itemSource) return;
  std::vector<nw::Ref<nw::GameObject>> items;
  // The children are gathered first, because reparenting an item below takes it out of this list.
  for (nw::Transform* child : itemSource->transform().children()) items.push_back(&child->gameObject());
  std::vector<nw::GameObject*> spots = scene().FindGameObjectsWithTag(spotTag);
  for (auto& item : items) {
    if (!item) continue;
    if (spots.empty()) {
      item->SetActive(false);
      scene().Destroy(item.get());
      continue;
    }
    const int pick = engine().random().Index(static_cast<int>(spots.size()));
    nw::GameObject* spot = spots[static_cast<size_t>(pick)];
    // Striking the spot out keeps two items from sharing it: with 3 spots and pick 1, spots 0 and
    // 2 remain.
    spots.erase(spots.begin() + pick);
    item->transform().SetParent(&spot->transform(), true);
    // Zero counts from the new parent, so the parenting has to come first.
    item->transform().SetLocalPosition({0, 0, 0});
    FindFreePose(*item);
    if (auto* body = item->GetComponentInChildren<nw::Rigidbody>(true)) {
      body->SetVelocity({0, 0, 0});
      body->SetAngularVelocity({0, 0, 0});
    }
    if (auto* i = item->GetComponentInChildren<Interactable>(true)) i->GenerateIcon(true);
  }
}

// Overlaps are counted by trigger contacts between physics steps, so before the first frame
// this rarely finds one; when it does, the item is turned (and from the 51st try lifted) anew.
void Randomizer::FindFreePose(nw::GameObject& item) {
  // The hand item is asked first and the inventory item only without one; an item with neither
  // keeps its pose.
  auto* hands = item.GetComponentInChildren<objItemHands>(true);
  auto* inventory = hands ? nullptr : item.GetComponentInChildren<objItemInventory>(true);
  if (!hands && !inventory) return;
  auto colliding = [&] { return hands ? hands->IsColliding() : inventory->IsColliding(); };
  int tries = 0;
  while (colliding() && tries < kTries) {
    ++tries;
    // The lifts add up: tries 51 to 100 raise the item by at most 50 * 0.02 = 1 unit.
    if (tries >= kLiftFrom) item.transform().Translate({0, kLift, 0}, nw::Space::World);
    item.transform().SetRotation(engine().random().Rotation());
  }
  if (tries >= kTries) nw::Log::Info("Failed to find collision free rotation for: " + item.name());
}
