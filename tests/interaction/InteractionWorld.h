#pragma once
// A small level for focusing and using: the test level's player with the real interaction
// prefab under its camera (near plane 0.05 m), boxes placed at exact distances along the view
// ray, and stand-ins for the hand or inventory that hold items by name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Reflection.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/Interactions.h"
#include "game/interaction/ItemHolder.h"
#include "game/interaction/Reticle.h"
#include "game/interaction/ReticleSprite.h"
#include "game/interaction/Underline.h"
#include "engine/ui/Text.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {

// The camera stands at (0, 1.8, 0) looking along +Z; the view ray starts 0.05 m ahead of it.
inline constexpr float kRayStartZ = 0.05f;
inline constexpr float kEyeY = 1.8f;

// A box whose face towards the player is `distance` along the view ray.
inline std::string BoxAhead(const std::string& name, float distance, const std::string& tag,
                            const std::string& components = "", const std::string& layer = "Default") {
  const float z = kRayStartZ + distance + 0.05f;
  return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": ")" + layer +
         R"(", "position": [0, )" + std::to_string(kEyeY) + ", " + std::to_string(z) +
         R"(], "components": [ { "component": "BoxCollider", "size": [0.4, 0.4, 0.1] })" +
         (components.empty() ? "" : ", " + components) + " ] }";
}

inline LevelOptions InteractionLevel(const std::string& objects, LevelOptions o = {}) {
  o.cameraFields = R"("nearClipPlane": 0.05)";
  o.cameraChildren = R"({ "prefab": "Interaction" })";
  o.extraObjects = objects;
  return o;
}

inline Interactions* ControllerOf(TestWorld& w) {
  return w.scene().FindObjectOfType<Interactions>(true);
}
inline ReticleSprite* SpriteOf(TestWorld& w) { return w.scene().FindObjectOfType<ReticleSprite>(true); }
inline Interactable* InteractableOn(TestWorld& w, const std::string& name) {
  GameObject* g = w.Find(name);
  return g ? g->GetComponent<Interactable>() : nullptr;
}

// Holds items by name, as the inventory or the hand would, and counts what a lock spends.
class ItemHolderStub : public Component, public ItemHolder {
  NW_COMPONENT(ItemHolderStub)
 public:
  static void Describe(TypeBuilder<ItemHolderStub>& t) {
    t.Field("items", &ItemHolderStub::items)
        .Field("uses", &ItemHolderStub::uses)
        .Field("presented", &ItemHolderStub::presented)
        .Op("CheckForItemName", &ItemHolderStub::CheckForItemName)
        .Op("GrabItem", &ItemHolderStub::GrabItem)
        .Op("ExitGrabItem", &ItemHolderStub::ExitGrabItem)
        .Op("UseItem", &ItemHolderStub::UseItem);
  }
  bool CheckForItemName(std::string name) override {
    for (const auto& i : items)
      if (i == name) return true;
    return false;
  }
  void GrabItem(std::string name) override { presented = name; }
  void ExitGrabItem() override { presented.clear(); }
  void UseItem(std::string name, bool useUp) override {
    ++uses;
    if (!useUp) return;
    for (auto it = items.begin(); it != items.end(); ++it)
      if (*it == name) {
        items.erase(it);
        return;
      }
  }
  std::vector<std::string> items;
  int uses = 0;
  std::string presented;
};

}  // namespace nw::test
