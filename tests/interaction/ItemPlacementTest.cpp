// Laying an item down for good: the spot takes the item it asks for out of the inventory, keeps
// it as scenery, and glides it to its place over the distance at its speed. The item is one the
// lock does not spend (any number of uses), so that it is still there to be laid down.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/objItemInventory.h"
#include "game/interaction/objItemPlacement.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

std::string PlacementScene(const std::string& placement) {
  return R"({ "objects": [
    { "name": "Management", "tag": "Management", "components": [ { "component": "Management", "Stage": 0 } ] },
    { "name": "Player", "tag": "Playr", "position": [0, 0.9, 0], "children": [
      { "name": "Tray", "position": [0, 0.2, 0], "children": [
        { "name": "Inventory", "position": [0, 0.03, 0.4], "components": [ { "component": "Inventory" } ] } ] } ] },
    { "name": "Fuse", "position": [1, 0.5, 1], "components": [ { "component": "BoxCollider", "size": [0.1, 0.05, 0.05] },
        { "component": "objItemInventory", "_useableCounter": 0 } ] },
    { "name": "FuseBox", "position": [2, 1, 2], "components": [ { "component": "BoxCollider" },
        { "component": "Interactable", "itemName": "Fuse" },
        { "component": "objItemPlacement")" + placement + R"( } ] } ] })";
}

struct PlacementWorld {
  TestWorld w;
  Inventory* inventory = nullptr;
  explicit PlacementWorld(const std::string& placement) {
    std::string error;
    EXPECT_TRUE(w.LoadScene(PlacementScene(placement), &error)) << error;
    w.Step(2);
    inventory = w.Find("Player/Tray/Inventory")->GetComponent<Inventory>();
    w.Find("Fuse")->GetComponent<objItemInventory>()->Action();  // picked up
    w.StepSeconds(2);
  }
  objItemPlacement* spot() { return w.Find("FuseBox")->GetComponent<objItemPlacement>(); }
};

TEST(ItemPlacement, TakesTheItemOutOfTheInventoryAndGlidesItToItsPlace) {
  PlacementWorld p(R"(, "placePosition": [0, 0.1, 0], "placeRotation": [0, 90, 0], "lerpSpeed": 1.7)");
  ASSERT_EQ(p.inventory->items().size(), 1u);
  p.w.Find("FuseBox")->GetComponent<Interactable>()->Action();
  GameObject* fuse = p.w.Find("FuseBox/Fuse");
  ASSERT_NE(fuse, nullptr) << "the item now belongs to the spot";
  EXPECT_TRUE(p.inventory->items().empty());
  const float distance = glm::length(fuse->transform().localPosition() - Vec3{0, 0.1f, 0});
  ASSERT_GT(distance, 0.1f);
  EXPECT_TRUE(p.spot()->lerping());
  p.w.Step();
  EXPECT_EQ(fuse->GetComponent<objItemInventory>(), nullptr);
  EXPECT_EQ(p.w.Find("FuseBox")->GetComponent<Interactable>(), nullptr) << "neither can be used again";
  p.w.StepSeconds(distance / 1.7 * 0.5);
  EXPECT_GT(glm::length(fuse->transform().localPosition() - Vec3{0, 0.1f, 0}), 0.2f * distance);
  p.w.StepSeconds(distance / 1.7 * 0.5 + 0.1);
  EXPECT_FALSE(p.spot()->lerping());
  EXPECT_NEAR(glm::length(fuse->transform().localPosition() - Vec3{0, 0.1f, 0}), 0, 1e-4);
  EXPECT_NEAR(fuse->transform().localEulerAngles().y, 90, 0.01);
}

TEST(ItemPlacement, AnItemAlreadyInPlaceOrASpotThatDoesNotGlideLandsAtOnce) {
  // The second of these would divide by nothing.
  PlacementWorld p(R"(, "placePosition": [0, 0.1, 0], "lerpSpeed": 0)");
  p.w.Find("FuseBox")->GetComponent<Interactable>()->Action();
  GameObject* fuse = p.w.Find("FuseBox/Fuse");
  ASSERT_NE(fuse, nullptr);
  EXPECT_FALSE(p.spot()->lerping());
  EXPECT_NEAR(glm::length(fuse->transform().localPosition() - Vec3{0, 0.1f, 0}), 0, 1e-4);
  p.w.StepSeconds(0.5);
  EXPECT_TRUE(std::isfinite(fuse->transform().position().x));
}

}  // namespace
}  // namespace nw
