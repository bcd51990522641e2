// The small world behaviours a use reaches: stage levers, objects used up that switch another
// on, boards that fall away, peepholes, lock lights, sliding objects and the item scatterer.
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/interaction/MoveTo.h"
#include "game/interaction/Switch.h"
#include "game/interaction/objCameraMove.h"
#include "tests/interaction/InteractionWorld.h"

namespace nw::test {
namespace {

// Two components as a fragment of a JSON array, without a comma at either end. The tests splice it
// first into a "components" list and begin what follows with the comma.
const char* kLook = R"({ "component": "MeshFilter", "mesh": "Box" },
    { "component": "MeshRenderer", "materials": [ { "shader": "Standard", "_Color": [0.4, 0.4, 0.4, 1] } ] })";

// A loaded level holding the given objects. The clip is registered before the level loads so that
// components naming it can find it, and the second of play afterwards lets the objects finish
// starting before a test uses them.
struct Behaviours {
  TestWorld w;
  explicit Behaviours(const std::string& objects, int stage = 1) {
    w.engine().Get<AudioSystem>()->RegisterClip("creak", 1.0);
    LoadLevel(w, InteractionLevel(objects, {.stage = stage}));
    w.StepSeconds(1);
  }
  // Calls the object's Interactable directly, with no aiming, distance or key press involved. The
  // object must carry an Interactable, as the pointer is not checked.
  void Use(const std::string& name) { InteractableOn(w, name)->Action(); }
};

TEST(objStage, MovesTheStoryToTheNextOrAGivenStage) {
  // Zero and negative values mean the stage after the current one (3 to 4, 1 to 2). A positive
  // value is the stage itself, even when that goes backwards, as from 9 to 7.
  struct Case {
    int nextStage, from, to;
  } cases[] = {{0, 3, 4}, {-1, 1, 2}, {7, 1, 7}, {7, 9, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nextStage << " from " << c.from);
    Behaviours b(R"({ "name": "Lever", "components": [ { "component": "BoxCollider" }, { "component": "Interactable" },
        { "component": "objStage", "nextStage": )" + std::to_string(c.nextStage) + " } ] }", c.from);
    b.Use("Lever");
    EXPECT_EQ(ManagementOf(b.w)->Stage, c.to);
  }
}

// The Interactable's stage number does the refusing, not the lever. In stage 1 the use changes
// nothing; once the story is at 2 the same use goes through, and with no nextStage given it moves
// on by one to 3.
TEST(objStage, ALeverThatWaitsForItsStage) {
  Behaviours b(R"({ "name": "Lever", "components": [ { "component": "BoxCollider" },
      { "component": "Interactable", "stageNumber": 2 }, { "component": "objStage" } ] })");
  b.Use("Lever");
  EXPECT_EQ(ManagementOf(b.w)->Stage, 1) << "refused before its stage";
  ManagementOf(b.w)->GoToStage(2);
  b.Use("Lever");
  EXPECT_EQ(ManagementOf(b.w)->Stage, 3);
}

// Using the fuse switches on the object it names, hides the fuse at once and destroys it later.
// The two runs differ in when: at the end of the frame without a sound, or after the sound has
// played.
TEST(objEnabler, UsedUpItSwitchesItsTargetOnAndGoes) {
  for (bool withSound : {false, true}) {
    SCOPED_TRACE(withSound);
    Behaviours b(std::string(R"({ "name": "Power", "active": false },
        { "name": "Fuse", "components": [ )") + kLook + R"(, { "component": "BoxCollider" }, { "component": "Interactable" },
          { "component": "objEnabler", "gameobjectName": "Power")" + (withSound ? R"(, "pickupSound": "creak")" : "") +
                 " } ] }");
    // Held as a Ref because the test has to see the moment the object is destroyed, when the Ref
    // turns false.
    Ref<GameObject> fuse = b.w.Find("Fuse");
    b.Use("Fuse");
    EXPECT_TRUE(b.w.Find("Power")->activeSelf());
    // Checked before any frame has run: the fuse must be invisible and out of the way immediately,
    // even when it lives on for its sound.
    EXPECT_FALSE(fuse->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(fuse->GetComponent<Collider>()->enabled());
    b.w.Step();
    if (!withSound) {
      EXPECT_FALSE(fuse) << "gone at the end of the frame it was used";
      continue;
    }
    // The clip was registered with 1.0. One frame and 0.9 s stay below that, so the fuse is still
    // there; another 0.2 s takes the total past 1.1 s and it must be gone.
    b.w.StepSeconds(0.9);
    EXPECT_TRUE(fuse) << "waits for its sound";
    b.w.StepSeconds(0.2);
    EXPECT_FALSE(fuse);
  }
}

// This fuse has a collider but no renderer. The component reports it and removes itself, while the
// object stays in the scene, as the lookup through Find relies on.
TEST(objEnabler, WithoutRendererOrColliderItRemovesItself) {
  Behaviours b(R"({ "name": "Fuse", "components": [ { "component": "BoxCollider" }, { "component": "Interactable" },
      { "component": "objEnabler" } ] })");
  EXPECT_TRUE(b.w.log().Contains("Renderer or Collider is missing on Item!"));
  EXPECT_EQ(b.w.Find("Fuse")->GetComponent("objEnabler"), nullptr);
}

// The second object, which lacks a renderer and a rigid body, is there to bring out the message.
// The board is complete and kinematic, so it hangs at height 2 until it is used.
TEST(objRemoveable, TheBoardFallsAndIsGoneAfterOneAndAHalfSeconds) {
  Behaviours b(std::string(R"({ "name": "Board", "position": [0, 2, 3], "components": [ )") + kLook +
               R"(, { "component": "BoxCollider" }, { "component": "Rigidbody", "isKinematic": true },
        { "component": "Interactable" }, { "component": "objRemoveable" } ] },
      { "name": "Loose", "components": [ { "component": "BoxCollider" }, { "component": "objRemoveable" } ] })");
  EXPECT_TRUE(b.w.log().Contains("Component is missing on Item!"));
  GameObject* board = b.w.Find("Board");
  b.Use("Board");
  EXPECT_FALSE(board->GetComponent<Collider>()->enabled());
  // The two waits enclose the moment the board goes: at 1.4 s it has dropped by more than half a
  // unit and is still active, at 1.55 s it is switched off.
  b.w.StepSeconds(1.4);
  EXPECT_LT(board->transform().position().y, 1.5f) << "falling";
  EXPECT_TRUE(board->activeSelf());
  b.w.StepSeconds(0.15);
  EXPECT_FALSE(board->activeSelf());
}

TEST(objCameraMove, APeepholeUsedTwiceGivesTheViewBack) {
  Behaviours b(R"({ "name": "Peephole", "components": [ { "component": "BoxCollider" }, { "component": "Interactable" },
      { "component": "objCameraMove", "_CamTransform": "Outside" } ] },
    { "name": "Outside", "position": [4, 1.7, 9] })");
  Transform& eyes = b.w.Find("Player/Body/Head/Eyes")->transform();
  // The eyes' local pose is kept, not the world one, because the second use has to put them back
  // relative to the head.
  const Vec3 before = eyes.localPosition();
  const Quat turn = eyes.localRotation();
  b.Use("Peephole");
  EXPECT_NEAR(glm::distance(eyes.position(), Vec3{4, 1.7f, 9}), 0, 1e-3);
  EXPECT_TRUE(b.w.Find("Peephole")->GetComponent<objCameraMove>()->fixedCam());
  b.Use("Peephole");
  EXPECT_NEAR(glm::distance(eyes.localPosition(), before), 0, 1e-4);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(eyes.localRotation(), turn)), 1, 1e-4);
}

TEST(Switch, ChangesColourOnlyWhenTold) {
  Behaviours b(std::string(R"({ "name": "LockLight", "components": [ )") + kLook +
               R"(, { "component": "Switch", "Open_color": [0, 1, 0, 1], "Close_color": [1, 0, 0, 1] } ] })");
  auto* light = b.w.Find("LockLight")->GetComponent<Switch>();
  // Fetches the renderer and its material anew on each call, so the colour is right even if the
  // material was replaced in between.
  auto colour = [&] { return b.w.Find("LockLight")->GetComponent<Renderer>()->sharedMaterial()->GetColor("_EmissionColor"); };
  const Color atStart = colour();
  EXPECT_NE(atStart, (Color{1, 0, 0, 1})) << "not applied at start";
  light->OpenLock();
  EXPECT_EQ(colour(), (Color{0, 1, 0, 1}));
  // A second OpenLock must leave the colour as it is; the call sets a state and does not toggle
  // it.
  light->OpenLock();
  EXPECT_EQ(colour(), (Color{0, 1, 0, 1}));
  light->Lock();
  EXPECT_EQ(colour(), (Color{1, 0, 0, 1}));
  EXPECT_FALSE(light->open());
}

// The way is 1.5 units long and takes one second, so at half time the bookcase should be at 2 +
// 0.75 = 2.75.
TEST(MoveTo, SlidesToItsTargetStoppingOneStepShortAndBack) {
  Behaviours b(R"({ "name": "Bookcase", "position": [2, 0, 2],
      "components": [ { "component": "MoveTo", "_TargetPosition": [2, 0, 3.5], "time": 1 } ] })");
  auto* move = b.w.Find("Bookcase")->GetComponent<MoveTo>();
  Transform& t = b.w.Find("Bookcase")->transform();
  move->MoveToTargetPosition();
  b.w.StepSeconds(0.5);
  EXPECT_NEAR(t.localPosition().z, 2.75f, 0.05f);
  // After 1.1 s the slide is over, yet z must lie strictly between 3.45 and 3.5: the last step
  // stops just before the target. The way back is given the same 0.05 of tolerance for its end.
  b.w.StepSeconds(0.6);
  EXPECT_GT(t.localPosition().z, 3.45f);
  EXPECT_LT(t.localPosition().z, 3.5f);
  move->MoveToOriginalPosition();
  b.w.StepSeconds(1.1);
  EXPECT_NEAR(t.localPosition().z, 2, 0.05f);
}

// Builds the level's objects as JSON: a parent holding the items, each turned by 30 degrees, a
// scatterer pointing at that parent, and the tagged spots two units apart along x. Items get a
// comma before all but the first, while each spot starts with one because it follows the
// scatterer.
std::string Items(int items, int spots) {
  std::string s = R"({ "name": "Items", "children": [ )";
  for (int i = 0; i < items; ++i)
    s += std::string(i ? ", " : "") + R"({ "name": "Item)" + std::to_string(i) + R"(", "rotation": [0, 30, 0] })";
  s += R"( ] }, { "name": "Scatter", "components": [ { "component": "Randomizer", "_ItemSource": "Items" } ] })";
  for (int i = 0; i < spots; ++i)
    s += R"(, { "name": "Spot)" + std::to_string(i) + R"(", "tag": "ProcedualSpot_Item", "position": [)" +
         std::to_string(i * 2) + ", 0.5, 4] }";
  return s;
}

TEST(Randomizer, ScattersTheItemsOneASpotAndRemovesTheRest) {
  // More items than spots, as many, and fewer: five items on three spots leave two to remove, and
  // two items on three spots leave one spot empty.
  struct Case {
    int items, spots;
  } cases[] = {{5, 3}, {3, 3}, {2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items, " << c.spots << " spots");
    Behaviours b(Items(c.items, c.spots));
    std::set<std::string> used;
    int placed = 0;
    for (int i = 0; i < c.items; ++i) {
      const std::string name = "Item" + std::to_string(i);
      GameObject* item = nullptr;
      // A placed item becomes a child of its spot, so it is looked for by path under each spot in
      // turn, and the spot that has it is noted.
      for (int s = 0; s < c.spots && !item; ++s) {
        item = b.w.Find("Spot" + std::to_string(s) + "/" + name);
        if (item) used.insert("Spot" + std::to_string(s));
      }
      // Under no spot means the item was surplus; the counts after the loop check that the right
      // number went missing.
      if (!item) continue;
      ++placed;
      // A local position of zero puts the item exactly on its spot. Its world rotation must still
      // be the 30 degrees it had under its old parent.
      EXPECT_NEAR(glm::length(item->transform().localPosition()), 0, 1e-5);
      EXPECT_NEAR(item->transform().eulerAngles().y, 30, 0.01) << "keeps its world rotation";
    }
    EXPECT_EQ(placed, std::min(c.items, c.spots));
    // The set drops repeated names, so two items sharing a spot would make it smaller than the
    // number placed.
    EXPECT_EQ(static_cast<int>(used.size()), placed) << "never two on one spot";
    EXPECT_EQ(b.w.Find("Items")->transform().childCount(), 0) << "the surplus is removed";
  }
}

}  // namespace
}  // namespace nw::test
