// The inventory: when the tray shows, how the row is laid out and re-centred, how big items lie
// in it, presenting an item at a lock and taking it back, and spending items.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/Interactions.h"
#include "game/interaction/InventoryMenu.h"
#include "game/interaction/objItemInventory.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// Builds the JSON for one collectable box. The text starts with a comma, so pieces can be joined
// end to end and put straight after the Player object in TrayScene. Extra fields belong to the
// objItemInventory component and are passed without a leading comma, because one is added here.
std::string Key(const std::string& name, Vec3 at, Vec3 scale = {0.1f, 0.02f, 0.04f},
                const std::string& fields = "") {
  auto v = [](Vec3 p) {
    return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
  };
  return R"(,
    { "name": ")" + name + R"(", "position": )" + v(at) + R"(, "scale": )" + v(scale) + R"(,
      "components": [ { "component": "MeshFilter", "mesh": "Box" },
                      { "component": "MeshRenderer", "materials": [ { "shader": "Standard", "_Color": [0.8, 0.7, 0.2, 1] } ] },
                      { "component": "BoxCollider" },
                      { "component": "objItemInventory")" + (fields.empty() ? "" : ", " + fields) + R"( } ] })";
}

// The items must be empty or begin with a comma, as Key writes them. The camera and the tray are
// siblings under the player, at heights 0.7 and 0.2, so pitching the camera does not tilt the tray
// through the hierarchy, and the tray starts 0.5 below the view.
std::string TrayScene(const std::string& items) {
  return R"({ "objects": [
    { "name": "Player", "tag": "Playr", "position": [0, 0.9, 0], "children": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0.7, 0], "components": [ { "component": "Camera" } ] },
      { "name": "Tray", "position": [0, 0.2, 0], "components": [ { "component": "InventoryMenu" } ], "children": [
        { "name": "UI", "position": [0, 0, 0.4], "scale": [0.6, 0.01, 0.25], "components": [
            { "component": "MeshFilter", "mesh": "Box" },
            { "component": "MeshRenderer", "materials": [ { "shader": "Standard", "_Color": [0.1, 0.1, 0.1, 1] } ] } ] },
        { "name": "Inventory", "position": [0, 0.03, 0.4], "components": [ { "component": "Inventory" } ] } ] } ] })" +
         items + R"(
  ] })";
}

// A loaded tray scene with the pointers the tests need. The menu is given a disabled Interactions
// whose lastRecognized the test writes by hand.
struct TrayWorld {
  TestWorld w;
  InventoryMenu* menu = nullptr;
  Inventory* inventory = nullptr;
  Transform* camera = nullptr;
  Interactions* controller = nullptr;  // switched off: the test decides what is in focus
  explicit TrayWorld(const std::string& items = Key("Key1", {1, 0.5f, 1})) {
    std::string error;
    EXPECT_TRUE(w.LoadScene(TrayScene(items), &error)) << error;
    menu = w.Find("Player/Tray")->GetComponent<InventoryMenu>();
    inventory = w.Find("Player/Tray/Inventory")->GetComponent<Inventory>();
    camera = &w.Find("Player/Main Camera")->transform();
    controller = w.Find("Player/Main Camera")->AddComponent<Interactions>();
    controller->SetEnabled(false);
    menu->interactions = controller;
    w.Step(2);
  }
  // What is in focus does not matter here, only that something is; the player is simply an object
  // that exists in every scene.
  void SetFocus(bool focus) { controller->lastRecognized = focus ? w.Find("Player") : nullptr; }
  objItemInventory* Item(const std::string& name) {
    GameObject* g = w.Find(name);
    return g ? g->GetComponent<objItemInventory>() : nullptr;
  }
  // Picks an item up and waits until it and the row have come to rest, so that callers can compare
  // final positions. The name must belong to an item in the scene, since the result of the lookup
  // is used unchecked.
  void Collect(const std::string& name) {
    Item(name)->Action();
    w.StepSeconds(1.5);
  }
  void Look(float pitch, float yaw) { camera->SetLocalRotation(math::Euler(pitch, yaw, 0)); }
  // The fade is read from the alpha of the tray's own material, which is what the player sees,
  // while the fadeIn flags only tell which way it is heading.
  float TrayAlpha() {
    return w.Find("Player/Tray/UI")->GetComponent<MeshRenderer>()->material()->GetColor("_Color").a;
  }
};

// The pitch cases bracket the window from both sides: 27 and 42 degrees show the tray, 26 and 43
// do not. The yaw cases start from 10 degrees: 38 is 28 away and shows it, while 355, only 15 away
// across the seam, keeps it hidden.
TEST(InventoryTray, StartsHiddenAndShowTable) {
  struct Case {
    const char* what;
    float pitch, yaw;
    bool focus, active, collect;
    bool shown;
  } cases[] = {
      {"26 degrees down", 26, 10, false, true, true, false},
      {"27 degrees down", 27, 10, false, true, true, true},
      {"42 degrees down", 42, 10, false, true, true, true},
      {"43 degrees down", 43, 10, false, true, true, false},
      {"something in focus", 35, 10, true, true, true, false},
      {"controls disabled", 35, 10, false, false, true, false},
      {"nothing collected", 35, 10, false, true, false, false},
      {"inside the window", 35, 38, false, true, true, true},
      {"across the 0/360 seam", 35, 355, false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrayWorld t;
    EXPECT_NEAR(t.TrayAlpha(), 0, 1e-6f) << "the tray starts invisible";
    if (c.collect) t.Collect("Key1");
    t.Look(0, 10);  // the tray turns to the view while the player looks ahead
    t.w.Step(3);
    t.SetFocus(c.focus);
    if (!c.active) t.menu->Disable();
    t.Look(c.pitch, c.yaw);
    t.w.Step();
    EXPECT_FALSE(t.menu->fadeIn) << "never in the frame the look-down begins";
    // The look-down takes effect one frame late, so the expected result can only be read after
    // this second step.
    t.w.Step();
    EXPECT_EQ(t.menu->fadeIn, c.shown);
    EXPECT_EQ(t.inventory->fadeIn, c.shown);
    t.w.StepSeconds(1);
    // Compared with 0.9 and not 1, because a fade ends slightly short of its target.
    EXPECT_EQ(t.TrayAlpha() > 0.9f, c.shown);
  }
}

TEST(InventoryTray, LookingUpOrFocusingHidesTheTrayAgain) {
  TrayWorld t;
  t.Collect("Key1");
  t.Look(35, 0);
  t.w.StepSeconds(1);
  ASSERT_TRUE(t.menu->fadeIn);
  t.SetFocus(true);
  // One step is enough to hide the tray, whereas showing it takes two.
  t.w.Step();
  EXPECT_FALSE(t.menu->fadeIn);
  EXPECT_FALSE(t.inventory->fadeIn);
  t.w.StepSeconds(1);
  EXPECT_LT(t.TrayAlpha(), 0.02f);
  EXPECT_GT(t.TrayAlpha(), 0.0f) << "tray fades stop short of the target";
}

// In headset play looking down is the head's doing: the body's camera stays level.
TEST(InventoryTray, InTheHeadsetLookingDownWithTheHeadShowsTheTray) {
  TrayWorld t;
  t.w.StartHeadset();
  t.Collect("Key1");
  t.w.input().state().headRotation = math::Euler(0, 10, 0);
  t.w.Step(3);
  EXPECT_FALSE(t.menu->fadeIn);
  // Only the head pose changes; the camera's own rotation is left alone, so the tray can appear
  // only if the menu takes the pitch from the head.
  t.w.input().state().headRotation = math::Euler(35, 10, 0);
  t.w.Step(3);
  EXPECT_TRUE(t.menu->fadeIn);
  EXPECT_TRUE(t.inventory->fadeIn);
  t.w.input().state().headRotation = math::Euler(0, 10, 0);
  t.w.Step(2);
  EXPECT_FALSE(t.menu->fadeIn);
}

TEST(InventoryTray, FollowsTheCameraAtAFixedDistanceBelow) {
  TrayWorld t;
  const float below = t.menu->yHeadDistance;
  // The distance comes from the scene: camera height 0.7 less tray height 0.2.
  EXPECT_NEAR(below, 0.5f, 1e-5f);
  t.w.Find("Player")->transform().SetPosition({3, 2, -1});
  t.w.Step();
  const Vec3 tray = t.w.Find("Player/Tray")->transform().position();
  EXPECT_NEAR(glm::distance(tray, t.camera->position() - Vec3(0, below, 0)), 0, 1e-5f);
}

std::string FourKeys() {
  return Key("Key1", {1, 0.5f, 1}) + Key("Key2", {1.2f, 0.5f, 1}) + Key("Key3", {1.4f, 0.5f, 1}) +
         Key("Key4", {1.6f, 0.5f, 1});
}

// Slots are 0.15 apart and the row shifts by minus half the last slot, which keeps it centred: a
// last slot of 0.30 gives -0.15. The steps share one world, so their order matters. After Key2 is
// spent, Key4 still goes to 0.30 + 0.15 = 0.45, not into the gap.
TEST(InventoryRow, LayoutTable) {
  TrayWorld t(FourKeys());
  struct Step {
    const char* collect;
    const char* spend;
    float slot;    // the collected item's slot x
    float row;     // the inventory's local x afterwards
  } steps[] = {
      {"Key1", nullptr, 0.0f, 0.0f},
      {"Key2", nullptr, 0.15f, -0.075f},
      {"Key3", nullptr, 0.30f, -0.15f},
      // The middle one is spent; the row keeps its place and the next one goes after the last.
      {"Key4", "Key2", 0.45f, -0.225f},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.collect);
    if (s.spend) {
      t.inventory->UseItem(s.spend, true);
      EXPECT_FALSE(t.inventory->CheckForItemName(s.spend));
      t.w.StepSeconds(1.5);
      // Still the value left by Key3: spending an item alone does not re-centre the row.
      EXPECT_NEAR(t.inventory->transform().localPosition().x, -0.15f, 1e-4f);
    }
    t.Collect(s.collect);
    objItemInventory* item = t.Item(s.collect);
    EXPECT_NEAR(item->calcInvPosition.x, s.slot, 1e-5f);
    EXPECT_NEAR(item->transform().localPosition().x, s.slot, 1e-5f);
    EXPECT_NEAR(t.inventory->transform().localPosition().x, s.row, 1e-4f);
  }
  // Matches the three moves of the row, to -0.075, -0.15 and -0.225; the first key leaves it at 0.
  EXPECT_EQ(t.w.log().Count("Reset Inventory Position"), 3);
  EXPECT_EQ(t.inventory->items().size(), 3u);
}

// A presented item is away from its slot, so the next slot has to follow from the slot it was
// given, not from where it is now: 0.15 + 0.15 = 0.30.
TEST(InventoryRow, AnItemCollectedWhileTheLastOneIsPresentedStillGetsTheNextSlot) {
  TrayWorld t(FourKeys());
  t.Collect("Key1");
  t.Collect("Key2");
  t.inventory->GrabItem("Key2");
  t.w.Step(5);
  t.Collect("Key3");
  EXPECT_NEAR(t.Item("Key3")->calcInvPosition.x, 0.30f, 1e-5f);
  EXPECT_NEAR(t.inventory->transform().localPosition().x, -0.15f, 1e-4f);
}

TEST(InventoryRow, EveryItemLiesAboutTheSameLengthOnItsLargestSide) {
  struct Case {
    const char* what;
    Vec3 scale;
  } cases[] = {
      {"a long item", {0.6f, 0.1f, 0.1f}},
      {"a tiny item", {0.05f, 0.02f, 0.02f}},
      {"a square note: two equal largest sides", {0.2f, 0.2f, 0.002f}},
      {"standing tall", {0.02f, 0.3f, 0.02f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrayWorld t(Key("Item", {1, 0.5f, 1}, c.scale));
    t.Collect("Item");
    // World bounds are measured, not the local scale, so the check covers the size as it really
    // appears in the tray. The largest of the three sides must come to 0.15 whichever axis it lies
    // on.
    const Vec3 size = t.w.Find("Item")->GetComponent<MeshRenderer>()->bounds().size();
    EXPECT_NEAR(std::max({size.x, size.y, size.z}), 0.15f, 1e-3f);
  }
}

TEST(InventoryRow, PresentingAtALockAndTheDelayedReturn) {
  TrayWorld t(FourKeys());
  t.Collect("Key1");
  t.Collect("Key2");
  objItemInventory* key = t.Item("Key1");
  const Vec3 slot = key->calcInvPosition;
  // The item is a child of the shifted row, so its local x cancels the shift: with two keys the
  // row is at -0.075 and the item goes to +0.075, the middle of the tray. This holds only while
  // nothing else is collected.
  const Vec3 presented(-t.inventory->transform().localPosition().x, 0, 0.4f);

  t.inventory->GrabItem("Nothing");
  EXPECT_FALSE(t.inventory->lastFoundItem);
  t.inventory->GrabItem("Key1");
  EXPECT_EQ(t.inventory->lastFoundItem.get(), key);
  t.w.StepSeconds(1);
  EXPECT_NEAR(glm::distance(key->transform().localPosition(), presented), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(key->transform().localScale(), key->originalScale), 0, 1e-5f)
      << "shown at its own size";

  t.inventory->ExitGrabItem();
  // The holder forgets the item at once, although the item itself stays in front for another 0.3
  // s.
  EXPECT_FALSE(t.inventory->lastFoundItem);
  // Still inside the 0.3 s delay, so the item must not have moved; the further second below covers
  // the rest of the delay and the way back.
  t.w.StepSeconds(0.25);
  EXPECT_NEAR(glm::distance(key->transform().localPosition(), presented), 0, 1e-5f);
  t.w.StepSeconds(1);
  EXPECT_NEAR(glm::distance(key->transform().localPosition(), slot), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(key->transform().localScale(), key->calculatedScale), 0, 1e-5f);

  // Presented again within 0.3 s of losing focus: it never goes back.
  t.inventory->GrabItem("Key1");
  t.w.StepSeconds(1);
  t.inventory->ExitGrabItem();
  t.w.StepSeconds(0.15);
  t.inventory->GrabItem("Key1");
  // Longer than the delay and the return together, so a return left pending by ExitGrabItem would
  // show up here.
  t.w.StepSeconds(1.5);
  EXPECT_NEAR(glm::distance(key->transform().localPosition(), presented), 0, 1e-5f);
}

// With useUp false the item's own counter decides: Key starts at 2, the first use leaves 1 and
// keeps it, the second spends it.
TEST(InventoryRow, UsingItems) {
  TrayWorld t(Key("Key", {1, 0.5f, 1}, {0.1f, 0.02f, 0.04f}, "\"_useableCounter\": 2") +
              Key("Fuse", {1.2f, 0.5f, 1}));
  t.Collect("Key");
  t.Collect("Fuse");

  t.inventory->UseItem("Cellar key", false);  // not held: nothing happens
  EXPECT_EQ(t.inventory->items().size(), 2u);

  // Presented first, so that the test can see lastFoundItem being cleared when the key is spent.
  t.inventory->GrabItem("Key");
  t.inventory->UseItem("Key", false);
  EXPECT_EQ(t.Item("Key")->useableCounter, 1);
  EXPECT_TRUE(t.inventory->CheckForItemName("Key")) << "a counter of 2 keeps it for one more use";

  t.inventory->UseItem("Key", false);
  EXPECT_FALSE(t.inventory->CheckForItemName("Key"));
  EXPECT_FALSE(t.inventory->lastFoundItem) << "the presented item is forgotten when spent";
  EXPECT_EQ(t.inventory->items().size(), 1u);
  // The key leaves the list immediately, but its object lives on until the fade is over.
  t.w.StepSeconds(1.5);
  EXPECT_EQ(t.w.Find("Key"), nullptr) << "destroyed after its fade";

  // An item that leaves by other means does not linger in the list.
  t.w.scene().Destroy(t.w.Find("Fuse"));
  t.w.Step();
  EXPECT_FALSE(t.inventory->HasAnyItems());
  EXPECT_FALSE(t.inventory->CheckForItemName("Fuse"));
  // These two calls have no expectations: they must simply cope with an item whose object is
  // already gone.
  t.inventory->FadeInItems();
  t.inventory->UseItem("Fuse", true);
}

TEST(InventoryRow, CollectingTwiceIsIgnoredAndNamesMatchExactly) {
  TrayWorld t(FourKeys());
  t.Collect("Key1");
  // Calls the item directly, without going through focus, so the item itself has to ignore a
  // second pick-up.
  t.Item("Key1")->Action();
  t.w.Step();
  EXPECT_EQ(t.inventory->items().size(), 1u);
  EXPECT_TRUE(t.inventory->CheckForItemName("Key1"));
  EXPECT_FALSE(t.inventory->CheckForItemName("key1"));
  EXPECT_TRUE(t.inventory->HasAnyItems());
  EXPECT_FALSE(t.Item("Key1")->colliders.front()->enabled()) << "no longer in the world";
}

}  // namespace
}  // namespace nw
