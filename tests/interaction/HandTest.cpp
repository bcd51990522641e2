// The hand and what it carries: taking an item, refusing to let it go where it could not fall,
// presenting it at a lock, counting its uses, turning see-through inside walls, and the throw.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/interaction/Hand.h"
#include "game/interaction/objItemHands.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// Starts with a comma so that it can be added after another object. The optional fields go inside
// the objItemHands component, written as JSON pairs without a leading comma. The colour's alpha of
// 1 is the full visibility the fade tests measure against.
std::string Item(const std::string& name, Vec3 at, const std::string& fields = "") {
  return R"(,
    { "name": ")" + name + R"(", "tag": "Interactable", "position": [)" + std::to_string(at.x) + "," +
         std::to_string(at.y) + "," + std::to_string(at.z) + R"(],
      "components": [ { "component": "MeshFilter", "mesh": "Box" },
                      { "component": "MeshRenderer", "materials": [ { "shader": "Standard", "_Color": [0.2, 0.5, 0.3, 1] } ] },
                      { "component": "BoxCollider", "size": [0.1, 0.25, 0.1] },
                      { "component": "objItemHands", "_HandPosition": [0, 0, 0.3], "_GrabPosition": [0, 0.1, 0])" +
         (fields.empty() ? "" : ", " + fields) + R"( } ] })";
}

// A player with the shoulder, the hand and its slot, a camera looking ahead, a floor, and the
// bottle and the box lying in front of the player.
std::string HandScene(const std::string& floorLayer = "Default", float floorY = -0.05f,
                      const std::string& bottleFields = "", const std::string& handChildren = R"({ "name": "Slot" })") {
  // Each item brings its own comma, so the calls can simply be joined on. Whatever replaces
  // handChildren should contain a "Slot", which is where held items are parented. The hand ends up
  // at height 0.9 + 0.45 = 1.35.
  return R"({ "objects": [
    { "name": "Floor", "layer": ")" + floorLayer + R"(", "position": [0, )" + std::to_string(floorY) +
         R"(, 0], "scale": [20, 0.1, 20], "components": [ { "component": "BoxCollider" } ] },
    { "name": "Player", "tag": "Playr", "position": [0, 0.9, 0], "children": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0.7, 0], "components": [ { "component": "Camera" } ] },
      { "name": "Body", "children": [ { "name": "Shoulder", "position": [0.2, 0.45, 0.3], "children": [
        { "name": "Hand", "components": [ { "component": "Hand" } ], "children": [ )" + handChildren + R"( ] } ] } ] } ] })" +
         Item("Bottle", {0, 0.2f, 1}, bottleFields) + Item("Box", {0.5f, 0.2f, 1}) + R"(
  ] })";
}

// The pointers are borrowed from the scene. An item that is used up is destroyed, so after that a
// test has to look it up by name and leave its pointer alone.
struct HandWorld {
  TestWorld w;
  Hand* hand = nullptr;
  objItemHands* bottle = nullptr;
  objItemHands* box = nullptr;
  explicit HandWorld(const std::string& json = HandScene()) {
    std::string error;
    EXPECT_TRUE(w.LoadScene(json, &error)) << error;
    hand = w.Find("Player/Body/Shoulder/Hand")->GetComponent<Hand>();
    bottle = w.Find("Bottle")->GetComponent<objItemHands>();
    box = w.Find("Box")->GetComponent<objItemHands>();
    w.StepSeconds(0.5);  // the items settle on the floor
  }
  // Waits 1 s because the move into the hand runs over many frames; afterwards the item rests at
  // its hand pose.
  void Take(objItemHands* item) {
    item->Action();
    w.StepSeconds(1);
  }
  float Alpha(objItemHands* item) { return item->renderer->material()->GetColor("_Color").a; }
};

TEST(Hand, TakingAnItemPutsItInTheSlotOnTheHandItemLayer) {
  HandWorld h;
  // Remembered before the item is taken, since taking it changes the layer and dropping it must
  // bring back this very value.
  const int worldLayer = h.bottle->gameObject().layer();
  h.Take(h.bottle);
  EXPECT_TRUE(h.hand->CheckForItem());
  EXPECT_TRUE(h.hand->CheckForItemName("Bottle"));
  EXPECT_FALSE(h.hand->CheckForItemName("bottle")) << "names compare exactly";
  EXPECT_EQ(h.bottle->transform().parent(), &h.w.Find("Player/Body/Shoulder/Hand/Slot")->transform());
  // The item settles at its own _HandPosition, measured from the slot.
  EXPECT_NEAR(glm::distance(h.bottle->transform().localPosition(), Vec3(0, 0, 0.3f)), 0, 1e-5f);
  EXPECT_EQ(h.bottle->gameObject().layer(), layers::kHandItem);
  // Kinematic with trigger colliders, a held item neither falls nor pushes things; dropping it
  // must undo both.
  EXPECT_TRUE(h.bottle->rigidbody->isKinematic());
  EXPECT_TRUE(h.bottle->colliders.front()->isTrigger());

  ASSERT_TRUE(h.hand->DropItem(true));
  EXPECT_FALSE(h.hand->CheckForItem());
  EXPECT_EQ(h.bottle->transform().parent(), nullptr);
  EXPECT_EQ(h.bottle->gameObject().layer(), worldLayer) << "back where the view ray finds it";
  EXPECT_FALSE(h.bottle->rigidbody->isKinematic());
  EXPECT_FALSE(h.bottle->colliders.front()->isTrigger());
}

// Each row is tried in two ways, by swapping for the box and, where refused, by a direct DropItem.
// Both must agree, since a swap begins with a drop.
TEST(Hand, DropAndSwapRefusalTable) {
  struct Case {
    const char* what;
    std::string floorLayer;
    // At -25 the floor's top lies about 26 m below the held bottle at 1.35, which is beyond the 20
    // m searched.
    float floorY;
    bool wall;
    bool drops;
  } cases[] = {
      {"floor below on Default", "Default", -0.05f, false, true},
      {"floor below on CopiedLightmap", "CopiedLightmap", -0.05f, false, true},
      {"floor only on another layer", "Enemies", -0.05f, false, false},
      {"no floor within 20 m", "Default", -25.0f, false, false},
      {"held item inside a wall", "Default", -0.05f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HandWorld h(HandScene(c.floorLayer, c.floorY));
    // Hold the bottle in the air, whatever the floor does to the items lying about.
    h.bottle->rigidbody->SetIsKinematic(true);
    // Without this the box would fall away in the rows where the floor is far below, and could not
    // be asked to swap.
    h.box->rigidbody->SetIsKinematic(true);
    h.Take(h.bottle);
    ASSERT_TRUE(h.hand->CheckForItemName("Bottle"));
    if (c.wall) {
      GameObject* wall = h.w.Create("Wall");
      // Centred on the held bottle, so the two overlap from the first physics step.
      wall->transform().SetPosition(h.bottle->transform().position());
      wall->transform().SetLocalScale({1, 1, 0.2f});
      wall->AddComponent<BoxCollider>();
      h.w.Step(4);
      // Confirms the contact was noticed, so that the refusal below is tested for the reason the
      // row names.
      ASSERT_TRUE(h.bottle->IsColliding());
    }
    // Swapping first drops the held item; when that is refused, nothing changes.
    h.box->Action();
    h.w.StepSeconds(1);
    if (c.drops) {
      EXPECT_TRUE(h.hand->CheckForItemName("Box"));
      EXPECT_FALSE(h.bottle->inHand);
    } else {
      EXPECT_TRUE(h.hand->CheckForItemName("Bottle"));
      EXPECT_EQ(h.box->transform().parent(), nullptr) << "the new item stays where it lies";
      EXPECT_FALSE(h.box->inHand);
      // A refused drop reports false and leaves the bottle held, so a caller can rely on the
      // return value.
      EXPECT_FALSE(h.hand->DropItem(true));
      EXPECT_TRUE(h.bottle->inHand);
    }
  }
}

TEST(Hand, AnItemStillMovingIntoTheHandIgnoresANewRequest) {
  HandWorld h;
  h.bottle->Action();
  // Three frames into a move of 25, so the item is still on its way.
  h.w.Step(3);
  ASSERT_TRUE(h.bottle->IsBusy());
  h.bottle->Action();  // would otherwise drop it and take it again
  // Letting go arms this flag, as the throw test shows, so finding it false proves that no drop
  // took place.
  EXPECT_FALSE(h.bottle->playDropSFX) << "it was never let go";
  EXPECT_TRUE(h.hand->CheckForItemName("Bottle"));
}

TEST(Hand, AMoveIntoTheHandTakesTheSameNumberOfFramesWhateverTheFrameTime) {
  for (double dt : {1.0 / 30.0, 1.0 / 120.0}) {
    SCOPED_TRACE(dt);
    HandWorld h;
    h.bottle->Action();
    // The move is counted in frames: after 23 it is still running and after 27 it is over, at both
    // rates. In time those 23 frames differ fourfold, about 0.77 s at 1/30 and 0.19 s at 1/120.
    h.w.Step(23, dt);
    EXPECT_TRUE(h.bottle->isLerping);
    h.w.Step(4, dt);
    EXPECT_FALSE(h.bottle->isLerping);  // 0.5 s at 0.02 a frame: 25 frames
  }
}

TEST(Hand, UseCounterTable) {
  struct Case {
    // A positive counter is the number of uses, and the last of them spends the item: 3 gives two
    // uses that keep it and a third that does not. Zero and negative values do not run out.
    int counter;
    bool useUp;
    std::vector<bool> answers;  // Use() in turn; the item is spent after the last false
  } cases[] = {
      {3, false, {true, true, false}},
      {1, false, {false}},
      {0, false, {true, true, true, true, true}},
      {-2, false, {true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    HandWorld h(HandScene("Default", -0.05f, "\"_useableCounter\": " + std::to_string(c.counter)));
    h.Take(h.bottle);
    for (size_t i = 0; i < c.answers.size(); ++i) {
      h.hand->UseItem("Bottle", false);
      // Checked straight after each use, without a frame in between: the hand is empty at once,
      // even though the object itself lingers while it fades.
      EXPECT_EQ(h.hand->CheckForItem(), c.answers[i]) << "use " << i + 1;
    }
    const bool spent = !c.answers.back();
    if (spent) {
      EXPECT_FALSE(h.bottle->colliders.front()->enabled()) << "colliders go at once";
      h.w.StepSeconds(1.5);
      // Looked up by name, because the saved pointer must not be used once the item is gone.
      EXPECT_EQ(h.w.Find("Bottle"), nullptr) << "gone after the fade";
    } else {
      h.w.StepSeconds(1.5);
      EXPECT_NE(h.w.Find("Bottle"), nullptr);
    }
  }
}

// A counter of 0 lasts through every use in the table above, so it is the second argument, true,
// that spends the item here on its first use.
TEST(Hand, UseUpSpendsAnItemWhateverItsCounter) {
  HandWorld h(HandScene("Default", -0.05f, "\"_useableCounter\": 0"));
  h.Take(h.bottle);
  h.hand->UseItem("Bottle", true);
  EXPECT_FALSE(h.hand->CheckForItem());
  // Chosen to fall within the fade: the item must still exist, yet already be partly see-through.
  h.w.StepSeconds(0.35);
  EXPECT_NE(h.w.Find("Bottle"), nullptr) << "it fades before it goes";
  EXPECT_LT(h.Alpha(h.bottle), 1.0f);
  h.w.StepSeconds(1.5);
  EXPECT_EQ(h.w.Find("Bottle"), nullptr);
}

TEST(Hand, PresentingAndItsDelayedReturn) {
  HandWorld h;
  h.Take(h.bottle);
  // The grab pose is not just the sum of the item's two fields. _HandPosition plus _GrabPosition
  // gives (0, 0.1, 0.3), while the expected z is 0.4, so presenting reaches a further 0.1 forward.
  const Vec3 handPose(0, 0, 0.3f), grabPose(0, 0.1f, 0.4f);
  h.hand->GrabItem("Box");  // not the held item: nothing happens
  EXPECT_FALSE(h.bottle->grab);
  h.hand->GrabItem("Bottle");
  EXPECT_TRUE(h.bottle->grab);
  h.w.StepSeconds(1);
  EXPECT_NEAR(glm::distance(h.bottle->transform().localPosition(), grabPose), 0, 1e-5f);

  h.hand->ExitGrabItem();
  EXPECT_FALSE(h.bottle->grab);
  // Just short of the 0.9 s wait, so the item must not have moved at all.
  h.w.StepSeconds(0.85);
  EXPECT_NEAR(glm::distance(h.bottle->transform().localPosition(), grabPose), 0, 1e-5f)
      << "it waits 0.9 s before it goes back";
  // Now 1.55 s after the exit, which leaves time for the wait and for the whole move back.
  h.w.StepSeconds(0.7);
  EXPECT_NEAR(glm::distance(h.bottle->transform().localPosition(), handPose), 0, 1e-5f);

  // Focus lost and found again within the wait: the return never happens.
  h.hand->GrabItem("Bottle");
  h.w.StepSeconds(1);
  h.hand->ExitGrabItem();
  h.w.StepSeconds(0.5);
  h.hand->GrabItem("Bottle");
  // Runs well past the moment the first return was due. A pending return that had not been
  // cancelled would have pulled the item back to the hand pose by now.
  h.w.StepSeconds(2);
  EXPECT_NEAR(glm::distance(h.bottle->transform().localPosition(), grabPose), 0, 1e-5f);
}

TEST(Hand, AHeldItemInAWallTurnsSeeThroughExceptWhilePresented) {
  HandWorld h;
  h.Take(h.bottle);
  GameObject* wall = h.w.Create("Wall");
  wall->transform().SetPosition(h.bottle->transform().position());
  wall->transform().SetLocalScale({1, 1, 0.2f});
  wall->AddComponent<BoxCollider>();
  h.w.StepSeconds(1);
  // Inside the wall the item is faded to about a tenth, not hidden outright; visible tells which
  // way the fade is heading.
  EXPECT_FALSE(h.bottle->visible);
  EXPECT_NEAR(h.Alpha(h.bottle), 0.1f, 0.02f);

  // The wall has not moved. Presenting alone makes the item solid again, and the fade comes back
  // once the return is complete.
  h.hand->GrabItem("Bottle");
  h.w.StepSeconds(1);
  EXPECT_TRUE(h.bottle->visible);
  EXPECT_NEAR(h.Alpha(h.bottle), 1.0f, 0.02f);
  h.hand->ExitGrabItem();

  // Gone from the wall: fully visible again.
  h.w.StepSeconds(2);
  // Back in its hand pose the item is inside the wall again, which shows that the exception ended
  // with the presenting.
  EXPECT_FALSE(h.bottle->visible);
  wall->SetActive(false);
  h.w.StepSeconds(1);
  EXPECT_TRUE(h.bottle->visible);
  EXPECT_NEAR(h.Alpha(h.bottle), 1.0f, 0.02f);
}

// The first three things are solid boxes excused by their tag; the last has no tag and is excused
// for being a trigger.
TEST(Hand, TriggerVolumesAndThePlayerDoNotCountAsWalls) {
  for (const char* tag : {"Playr", "AvCollider", "InteractionHint", ""}) {
    SCOPED_TRACE(tag);
    HandWorld h;
    h.Take(h.bottle);
    GameObject* thing = h.w.Create("Thing");
    thing->transform().SetPosition(h.bottle->transform().position());
    auto* c = thing->AddComponent<BoxCollider>();
    if (*tag) thing->SetTag(tag);
    else c->SetIsTrigger(true);
    // The same four frames are enough for a plain wall to be noticed in the refusal table, so no
    // contact here means it was ignored, not that it came too late.
    h.w.Step(4);
    EXPECT_FALSE(h.bottle->IsColliding());
  }
}

// The argument false asks for no landing sound, yet the flag must be set all the same. It is
// cleared by the first landing, so later bumps find it unarmed.
TEST(Hand, TheThrowGoesAlongTheViewAndTheLandingSoundIsArmedOnce) {
  HandWorld h;
  h.Take(h.bottle);
  const Vec3 start = h.bottle->transform().position();
  ASSERT_TRUE(h.hand->DropItem(false));
  EXPECT_TRUE(h.bottle->playDropSFX) << "armed whatever the caller asked";
  // Long enough for the fall from about 1.35 m, so the landing has happened before the flag is
  // read again.
  h.w.StepSeconds(1.5);
  EXPECT_GT(h.bottle->transform().position().z - start.z, 0.1f) << "thrown forward, along the view";
  EXPECT_FALSE(h.bottle->playDropSFX) << "the first landing used it up";
}

// Each call must return harmlessly with nothing held. The bottle lying on the floor has the name
// being asked for, so its survival shows that UseItem acts on the held item and does not search
// the scene.
TEST(Hand, AnEmptyHandHidesNothingAndAnswersForNothing) {
  HandWorld h;
  h.hand->Hide();
  h.hand->Show();
  h.hand->UseItem("Bottle", true);
  h.hand->GrabItem("Bottle");
  h.hand->ExitGrabItem();
  EXPECT_FALSE(h.hand->DropItem(true));
  EXPECT_EQ(h.hand->GetItemIconNumber(), ActionIcon::None);
  EXPECT_FALSE(h.hand->Shoot(nullptr)) << "no gun, no hit";
  EXPECT_NE(h.w.Find("Bottle"), nullptr);

  h.Take(h.bottle);
  // Hiding switches the renderer off and leaves the item held, so Show can bring it back.
  h.hand->Hide();
  EXPECT_FALSE(h.bottle->renderer->enabled());
  h.hand->Show();
  EXPECT_TRUE(h.bottle->renderer->enabled());
  EXPECT_FALSE(h.hand->Shoot(nullptr)) << "a bottle is not a gun";
}

TEST(Hand, GesturesCrossFadeTheRigAndHeldItemsFollowIt) {
  // Here the slot is a child of the animated rig and not of the hand itself, so whatever the slot
  // carries moves with the gestures.
  const std::string rig =
      R"({ "name": "Rig", "components": [ { "component": "Animator", "controller": "HandRig" } ],
           "children": [ { "name": "Slot" } ] })";
  std::set<std::string> shots;
  // Seed 1 goes through the whole gesture sequence; the other eleven each draw a single shot.
  // Fixed seeds make the draws the same on every run.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    TestWorld w(seed);
    std::string error;
    ASSERT_TRUE(w.LoadScene(HandScene("Default", -0.05f, "", rig), &error)) << error;
    auto* hand = w.Find("Player/Body/Shoulder/Hand")->GetComponent<Hand>();
    auto* animator = w.Find("Player/Body/Shoulder/Hand/Rig")->GetComponent<Animator>();
    w.Step();
    // The hand has to find the rig's animator and the nested slot without being told, by the end
    // of its first frame.
    ASSERT_EQ(hand->animator.get(), animator);
    ASSERT_EQ(hand->handSlot.get(), w.Find("Player/Body/Shoulder/Hand/Rig/Slot"));
    if (seed > 1) {
      hand->Animation_Shoot();  // one of three shots, drawn with equal chance
      // Read directly after the call: the chosen shot is already the target of the cross-fade,
      // though no frame has passed.
      shots.insert(animator->nextStateName());
      continue;
    }

    EXPECT_EQ(animator->currentStateName(), "Hand_Idle");
    hand->AimEnemy();  // nothing held: the hand stays down
    w.StepSeconds(0.5);
    EXPECT_NE(animator->currentStateName(), "Hand_Hold");

    w.Find("Bottle")->GetComponent<objItemHands>()->Action();
    w.StepSeconds(1);
    // Taken after the item has come to rest in the hand, so the difference measured below comes
    // from the raised rig and not from the move into the slot.
    const Vec3 before = w.Find("Bottle")->transform().position();
    hand->AimEnemy();
    // First the cross-fade's target changes, then, half a second later, the current state.
    EXPECT_EQ(animator->nextStateName(), "Hand_Hold");
    w.StepSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "Hand_Hold");
    EXPECT_GT(glm::distance(w.Find("Bottle")->transform().position(), before), 0.02f)
        << "the held item is raised with the hand";

    hand->Animation_Push();
    w.StepSeconds(1);
    EXPECT_EQ(animator->currentStateName(), "Hand_Idle") << "a gesture that ends returns to idle";
  }
  // The sets must be equal: all three shots have turned up over the seeds, and no other state has.
  EXPECT_EQ(shots, (std::set<std::string>{"Hand_Shoot1", "Hand_Shoot2", "Hand_Shoot3"}));
}

}  // namespace
}  // namespace nw
