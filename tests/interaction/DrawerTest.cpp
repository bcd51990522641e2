// Drawers: where they open to, how they slide, how they stop on the player, and items riding them.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/objDrawer.h"
#include "game/interaction/objItemHands.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// A cabinet with a kinematic body (so contacts on the moving part reach the drawer), the moving
// part as its first child with a solid box tagged "Interactable" and a thin trigger in front, a
// floor, and whatever else a test adds.
std::string DrawerScene(float yaw, const std::string& extra = "") {
  // The extra text lands straight after the cabinet's closing brace, so a non-empty value has to
  // bring its own leading comma. The trigger spans z -0.35 to -0.25, directly in front of the
  // solid box, whose front face is at -0.25.
  return R"({ "objects": [
    { "name": "Floor", "position": [0, -0.05, 0], "scale": [10, 0.1, 10], "components": [ { "component": "BoxCollider" } ] },
    { "name": "Drawer", "position": [0, 0.5, 0], "rotation": [0, )" + std::to_string(yaw) + R"(, 0],
      "components": [ { "component": "objDrawer" }, { "component": "Rigidbody", "isKinematic": true } ],
      "children": [
        { "name": "Part", "tag": "Interactable", "components": [
            { "component": "BoxCollider", "size": [0.5, 0.2, 0.5] },
            { "component": "BoxCollider", "isTrigger": true, "center": [0, 0, -0.3], "size": [0.5, 0.3, 0.1] } ] } ] })" +
         extra + R"(
  ] })";
}

// The two pointers refer to objects inside w's scene and own nothing, so they are good only as
// long as w and that scene live.
struct DrawerWorld {
  TestWorld w;
  objDrawer* drawer = nullptr;
  Transform* part = nullptr;
  explicit DrawerWorld(float yaw, const std::string& extra = "") {
    std::string error;
    // EXPECT is used because gtest's ASSERT macros return from the function and cannot be used in
    // a constructor.
    EXPECT_TRUE(w.LoadScene(DrawerScene(yaw, extra), &error)) << error;
    drawer = w.Find("Drawer")->GetComponent<objDrawer>();
    part = &w.Find("Drawer/Part")->transform();
    // One frame runs before the test body, so tests see the drawer after its first update, still
    // closed.
    w.Step();
  }
};

// The expected open position is the same local vector for every yaw. That is how the test shows
// the opening direction turns with the cabinet instead of being fixed in the world.
TEST(Drawer, OpensAlongTheCabinetsFrontAndRestsNearTheEndWithoutSnapping) {
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(yaw);
    DrawerWorld d(yaw);
    EXPECT_NEAR(glm::distance(d.drawer->openPosition, Vec3(0, 0, -0.6f)), 0, 1e-5f);
    d.drawer->Action();
    EXPECT_TRUE(d.drawer->state);
    EXPECT_TRUE(d.drawer->moving);
    d.w.StepSeconds(0.2);
    // Sampled 0.2 s into the slide, to be checked further down: by then the part must have covered
    // more than 0.1 of its 0.6 travel, which rules out a slide that has not really begun.
    const Vec3 midway = d.part->localPosition();
    d.drawer->Action();  // ignored while sliding
    EXPECT_TRUE(d.drawer->state);
    d.w.StepSeconds(2);
    EXPECT_FALSE(d.drawer->moving);
    // The remaining gap must be above 0 and at most 0.01, so the part ends somewhere from -0.6 to
    // -0.59 without landing exactly on the end.
    const float left = glm::distance(d.part->localPosition(), d.drawer->openPosition);
    EXPECT_LE(left, 0.01f);
    EXPECT_GT(left, 0.0f) << "the drawer is not snapped onto its end";
    EXPECT_LT(midway.z, -0.1f);

    // With the slide finished the call is accepted again and reverses the state, unlike the one
    // made midway.
    d.drawer->Action();
    EXPECT_FALSE(d.drawer->state);
    d.w.StepSeconds(2);
    EXPECT_LE(glm::length(d.part->localPosition()), 0.01f);
  }
}

TEST(Drawer, StartsInItsScenePoseAndGetsASoundSourceWhenItHasNone) {
  TestWorld w;
  std::string error;
  ASSERT_TRUE(w.LoadScene(R"({ "objects": [
      { "name": "Drawer", "components": [ { "component": "objDrawer", "_State": true, "_OpenDistance": 0.4 } ],
        "children": [ { "name": "Part" } ] } ] })", &error)) << error;
  auto* drawer = w.Find("Drawer")->GetComponent<objDrawer>();
  // No frame has been stepped yet, so loading the scene alone must have applied _State and
  // _OpenDistance: open by 0.4 puts the part at z = -0.4.
  EXPECT_NEAR(glm::distance(w.Find("Drawer/Part")->transform().localPosition(), Vec3(0, 0, -0.4f)), 0, 1e-5f);
  // The scene lists no audio component, so a source found here was supplied by the drawer itself.
  ASSERT_TRUE(drawer->audSource);
  drawer->Action();  // a closing sound with no clips set: silence, no failure
  w.StepSeconds(1.5);
  EXPECT_FALSE(drawer->state);
}

// The player stands at z = -0.85 with radius 0.3, so the near side is at -0.55. The trigger's
// front reaches it when the part is at -0.2, and the solid face when the part is at -0.3. Both lie
// inside the window checked below, well short of the full -0.6.
TEST(Drawer, StopsWhereItBumpsIntoThePlayerAndNextHeadsForTheOtherEnd) {
  DrawerWorld d(0, R"(,
    { "name": "Player", "tag": "Playr", "position": [0, 0.9, -0.85],
      "components": [ { "component": "CharacterController", "height": 1.8, "radius": 0.3 } ] })");
  d.drawer->Action();
  d.w.StepSeconds(2);
  EXPECT_FALSE(d.drawer->moving);
  EXPECT_TRUE(d.drawer->state) << "the state keeps the slide's direction";
  const float z = d.part->localPosition().z;
  EXPECT_LT(z, -0.01f);
  EXPECT_GT(z, -0.5f) << "stopped short of the open end";

  // The state stayed true after the bump, so this use turns it false and sends the part home,
  // although it never reached the open end.
  d.drawer->Action();
  EXPECT_FALSE(d.drawer->state);
  d.w.StepSeconds(2);
  EXPECT_LE(glm::length(d.part->localPosition()), 0.01f);
}

TEST(Drawer, ContactsAreLoggedAndOnlyThePlayerStopsTheSlide) {
  // The crate's underside starts at y = 0.65 and the part's top is at 0.6, so it drops 5 cm onto
  // the drawer as the slide begins.
  const std::string box = R"(,
    { "name": "Crate", "tag": "TAG", "position": [0, 0.75, -0.3],
      "components": [ { "component": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "component": "Rigidbody" } ] })";
  for (const char* tag : {"Untagged", "Playr"}) {
    SCOPED_TRACE(tag);
    std::string extra = box;
    // The placeholder is in capitals, so find skips the lower-case "tag" key before it and
    // replaces the value.
    extra.replace(extra.find("TAG"), 3, tag);
    DrawerWorld d(0, extra);
    d.drawer->Action();
    d.w.StepSeconds(1.5);
    // Expected for both tags: a contact is logged whether or not it stops the drawer.
    EXPECT_TRUE(d.w.log().Contains("Collision"));
    // A free slide ends within 0.01 of -0.6, so a part still in front of -0.55 was stopped on the
    // way.
    const bool stopped = d.part->localPosition().z > -0.55f;
    EXPECT_EQ(stopped, std::string(tag) == "Playr");
  }
}

TEST(Drawer, AnItemDroppedIntoAnOpenDrawerRidesItAndLeavesWhenItFallsOff) {
  // The bottle hangs over z = -0.6, ahead of the closed part's face at -0.25. It can land in the
  // drawer only because the part slides out beneath it while it falls.
  DrawerWorld d(0, R"(,
    { "name": "Bottle", "tag": "Interactable", "position": [0, 1.0, -0.6],
      "components": [ { "component": "BoxCollider", "size": [0.08, 0.25, 0.08] }, { "component": "objItemHands" } ] })");
  d.drawer->Action();
  d.w.StepSeconds(1.5);
  auto* bottle = d.w.Find("Bottle")->GetComponent<objItemHands>();
  ASSERT_NE(bottle, nullptr);
  EXPECT_TRUE(bottle->OnPlatform);
  // Riding works by parenting: the item becomes a child of the moving part and so shares its
  // motion.
  EXPECT_EQ(bottle->transform().parent(), d.part);

  const float before = bottle->transform().position().z;
  d.drawer->Action();
  d.w.StepSeconds(1.5);
  // The part travels about 0.6 back; asking for 0.4 leaves room for the bottle to slip a little.
  EXPECT_GT(bottle->transform().position().z - before, 0.4f) << "carried in with the drawer";

  // Lifted off the drawer and dropped on the floor: the ride ends.
  bottle->transform().SetPosition({2, 0.5f, 2});
  // Time for the bottle to fall to the floor, where both signs of the ride must be undone: the
  // flag and the parent.
  d.w.StepSeconds(1.5);
  EXPECT_FALSE(bottle->OnPlatform);
  EXPECT_EQ(bottle->transform().parent(), nullptr);
}

}  // namespace
}  // namespace nw
