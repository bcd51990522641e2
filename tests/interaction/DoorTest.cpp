// Doors: which way they swing for where the opener stands, how they wait for a player standing in
// their swing, how they close themselves behind one, and how long a swing takes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "game/interaction/objDoor.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// A door with its hinge at the origin, a swing volume around the hinge, and a player (a capsule
// tagged "Playr") far away in front.
std::string DoorScene(float yaw, const std::string& doorFields = "", const std::string& extra = "") {
  return R"({ "objects": [
    { "name": "Player", "tag": "Playr", "position": [0, 0.9, 8],
      "components": [ { "component": "CharacterController", "height": 1.8, "radius": 0.3 } ] },
    { "name": "Door", "position": [0, 0, 0], "rotation": [0, )" + std::to_string(yaw) + R"(, 0],
      "components": [ { "component": "objDoor")" + (doorFields.empty() ? "" : ", " + doorFields) + R"( },
                      { "component": "BoxCollider", "isTrigger": true, "center": [0, 1.1, 0], "size": [2, 2.2, 2] } ],
      "children": [ { "name": "Leaf", "position": [0.45, 1, 0] } ] })" + extra + R"(
  ] })";
}

struct DoorWorld {
  TestWorld w;
  objDoor* door = nullptr;
  GameObject* player = nullptr;
  explicit DoorWorld(float yaw, const std::string& fields = "") {
    std::string error;
    EXPECT_TRUE(w.LoadScene(DoorScene(yaw, fields), &error)) << error;
    door = w.Find("Door")->GetComponent<objDoor>();
    player = w.Find("Player");
    w.Step();
  }
  float Yaw() { return door->transform().localEulerAngles().y; }
  void PlacePlayer(Vec3 p) {
    player->transform().SetPosition(p);
    w.Step(3);
  }
};

float Wrapped(float a) { return math::Repeat(a, 360); }

TEST(Door, SideSelectionTable) {
  struct Case {
    float yaw;        // 0 faces +Z (code 1), 180 -Z (2), 270 -X (3), 90 +X (4)
    int code;
    Vec3 facing;
    float side;       // opener along the facing direction: +1 in front, -1 behind, 0 in line
    bool invertDoorOpen, onlyOneWay, invert;
    int status;
    float openYaw;    // relative to the closed yaw
  } cases[] = {
      {0, 1, {0, 0, 1}, +1, false, false, false, 1, +90},
      {0, 1, {0, 0, 1}, -1, false, false, false, 2, -90},
      {0, 1, {0, 0, 1}, 0, false, false, false, 2, -90},
      {180, 2, {0, 0, -1}, +1, false, false, false, 1, +90},
      {180, 2, {0, 0, -1}, -1, false, false, false, 2, -90},
      {180, 2, {0, 0, -1}, 0, false, false, false, 2, -90},
      {270, 3, {-1, 0, 0}, +1, false, false, false, 1, +90},
      {270, 3, {-1, 0, 0}, -1, false, false, false, 2, -90},
      {270, 3, {-1, 0, 0}, 0, false, false, false, 2, -90},
      {90, 4, {1, 0, 0}, +1, false, false, false, 1, +90},
      {90, 4, {1, 0, 0}, -1, false, false, false, 2, -90},
      {90, 4, {1, 0, 0}, 0, false, false, false, 2, -90},
      // One way: the same pose from both sides, the status still tells the side.
      {0, 1, {0, 0, 1}, +1, false, true, false, 1, +90},
      {0, 1, {0, 0, 1}, -1, false, true, false, 2, +90},
      // Inverted door: the sides swap; inverted again by the caller, the primary is b + 90.
      {0, 1, {0, 0, 1}, +1, true, false, false, 1, -90},
      {0, 1, {0, 0, 1}, +1, true, false, true, 1, +90},
      {0, 1, {0, 0, 1}, +1, false, false, true, 1, -90},
      {90, 4, {1, 0, 0}, -1, true, false, true, 2, -90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " side " << c.side << " invertDoorOpen "
                                    << c.invertDoorOpen << " oneWay " << c.onlyOneWay << " invert "
                                    << c.invert);
    DoorWorld d(c.yaw, std::string("\"invertDoorOpen\": ") + (c.invertDoorOpen ? "true" : "false") +
                           ", \"_OnlyOneWay\": " + (c.onlyOneWay ? "true" : "false"));
    EXPECT_EQ(static_cast<int>(d.door->direct), c.code) << "the scene's code";
    d.door->Action(c.facing * (3 * c.side) + Vec3(0, 1, 0), false, c.invert);
    EXPECT_EQ(static_cast<int>(d.door->doorStatus), c.status) << "the status is set when the swing starts";
    d.w.StepSeconds(2);
    EXPECT_NEAR(math::DeltaAngle(Wrapped(c.yaw + c.openYaw), d.Yaw()), 0, 0.01f);
    EXPECT_FALSE(d.door->moving);
  }
}

TEST(Door, ModYDirectionTurnsTheFacingBeforeTheCodeIsTaken) {
  DoorWorld d(0, "\"_modYDirection\": 90");
  EXPECT_EQ(d.door->direct, objDoor::Facing::PlusX);
}

TEST(Door, AUseSwingsItAwayFromWhereThePlayerStands) {
  DoorWorld d(0);
  d.door->OnUse({Vec3{0, 1, -3}, false});  // what its Interactable hands over, player behind
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::OpenSecondary);
  EXPECT_EQ(GetField(*d.door, "doorStatus"), Json(2)) << "dumps keep the number";
  EXPECT_FALSE(d.door->autoClose) << "used by the action key, it stays open";
}

TEST(Door, ZUpModelsSwingAboutTheirOwnZFromTheirAuthoredPose) {
  TestWorld w;
  std::string error;
  ASSERT_TRUE(w.LoadScene(R"({ "objects": [
      { "name": "Door", "rotation": [270, 0, 30],
        "components": [ { "component": "objDoor", "rotationOrientation": 1 } ] } ] })", &error))
      << error;
  auto* door = w.Find("Door")->GetComponent<objDoor>();
  const Quat authored = door->transform().localRotation();
  EXPECT_LT(math::Angle(door->doorClosed, authored), 0.01f) << "closed is the pose it was built in";
  EXPECT_NEAR(math::Angle(door->doorOpen, authored), 90, 0.01f);
  EXPECT_NEAR(math::Angle(door->doorOpen2, authored), 90, 0.01f);
  // The hinge line (the model's own Z) stays where it was.
  const Vec3 hinge = authored * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(door->doorOpen * Vec3(0, 0, 1), hinge), 1, 1e-4f);
}

// The door at yaw 0 has its leaf along +X and opens from the front (+Z) to yaw 90, the leaf
// sweeping the quarter behind it (+X to -Z): a player standing there holds it; a player beside
// the door in front does not.
constexpr Vec3 kInTheSweep{0.5f, 0.9f, -0.35f};
constexpr Vec3 kBesideInFront{0.4f, 0.9f, 0.6f};

TEST(Door, APlayerInTheLeafsSweepHoldsItButTheStatusChangesAtOnce) {
  DoorWorld d(0);
  d.PlacePlayer(kInTheSweep);
  EXPECT_TRUE(d.door->PlayerCollision);
  EXPECT_TRUE(d.w.log().Contains("PlayerEnter"));

  d.door->Action({0, 0.9f, 2}, false, false);  // the ghost, opening from the front
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::OpenPrimary);
  d.w.StepSeconds(1.5);
  EXPECT_NEAR(math::DeltaAngle(0, d.Yaw()), 0, 0.01f) << "held still while the player stands in its way";

  d.PlacePlayer(kBesideInFront);  // still in the volume, out of the way
  EXPECT_TRUE(d.door->PlayerCollision);
  d.w.StepSeconds(1.5);
  EXPECT_NEAR(math::DeltaAngle(90, d.Yaw()), 0, 0.01f);

  // Open, player inside: neither a use by hand nor a walk-in opening closes it.
  d.door->Action(d.player->transform().position(), false, false);
  d.door->Action(d.player->transform().position(), true, false);
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::OpenPrimary);

  // Told to close with the player in the leaf's way back (the ghost, the auto-close): status at
  // once, the leaf stops against the player until the player has gone.
  d.PlacePlayer(kInTheSweep);
  d.door->Action2();
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::Closed);
  d.w.StepSeconds(1.5);
  EXPECT_GT(math::DeltaAngle(0, d.Yaw()), 60);
  EXPECT_LT(math::DeltaAngle(0, d.Yaw()), 89);
  d.PlacePlayer({0, 0.9f, -4});
  EXPECT_FALSE(d.door->PlayerCollision);
  EXPECT_TRUE(d.w.log().Contains("PlayerExit"));
  d.w.StepSeconds(1.5);
  EXPECT_NEAR(math::DeltaAngle(0, d.Yaw()), 0, 0.01f);
}

// Where in the volume a player stops an opening swing (the leaf sweeping +X to -Z, yaw 0 to
// 90) and where not. In its way the leaf swings up to the player and waits there; beside the
// door in front, behind the hinge, or right behind the leaf as it leaves, the player never
// stalls it.
TEST(Door, OnlyAPlayerInTheLeafsWayStopsIt) {
  struct Case {
    const char* where;
    Vec3 at;
    float minYaw, maxYaw;  // where the leaf ends up
  } cases[] = {
      {"against the closed leaf, behind", {0.5f, 0.9f, -0.35f}, 0, 1},
      {"mid-sweep", {0.6f, 0.9f, -0.6f}, 5, 35},
      {"near the open leaf, beside the hinge", {-0.2f, 0.9f, -0.7f}, 50, 85},
      {"in front, beside the door", {0.4f, 0.9f, 0.6f}, 89.9f, 90.1f},
      {"behind the hinge", {-0.7f, 0.9f, 0.3f}, 89.9f, 90.1f},
      {"right behind the leaf as it leaves", {0.8f, 0.9f, 0.2f}, 89.9f, 90.1f},
  };
  for (const Case& c : cases) {
    DoorWorld d(0);
    d.PlacePlayer(c.at);
    ASSERT_TRUE(d.door->PlayerCollision) << c.where;
    d.door->Action({0, 0.9f, 2}, false, false);
    d.w.StepSeconds(1.5);
    const float yaw = math::DeltaAngle(0, d.Yaw());
    EXPECT_GE(yaw, c.minYaw) << c.where;
    EXPECT_LE(yaw, c.maxYaw) << c.where;
    // Whatever stopped it, the swing goes on to the end once the player has gone.
    d.PlacePlayer({0, 0.9f, 8});
    d.w.StepSeconds(1.5);
    EXPECT_NEAR(math::DeltaAngle(90, d.Yaw()), 0, 0.01f) << c.where;
  }
}

TEST(Door, OtherTagsInTheVolumeAreIgnored) {
  DoorWorld d(0);
  d.player->SetTag("Untagged");
  d.PlacePlayer({0.4f, 0.9f, 0.6f});
  EXPECT_FALSE(d.door->PlayerCollision);
  EXPECT_FALSE(d.w.log().Contains("PlayerEnter"));
}

TEST(Door, AutoCloseWaitsForTheHorizontalDistanceWhateverTheHeight) {
  DoorWorld d(0);
  d.PlacePlayer({1.5f, 4.0f, 0});  // 1.5 m away horizontally, a floor above, outside the volume
  d.door->Action({1.5f, 4.0f, 1.0f}, true, false);
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::OpenPrimary);
  d.w.StepSeconds(3);
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::OpenPrimary) << "within 1.7 m horizontally it stays open";

  d.PlacePlayer({0, 0.9f, 2.0f});
  d.w.StepSeconds(0.2);
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::Closed) << "it closes within about 0.1 s once the player is beyond";
  d.w.StepSeconds(1.5);
  EXPECT_NEAR(math::DeltaAngle(0, d.Yaw()), 0, 0.01f);
}

TEST(Door, AnyNewCommandEndsTheAutoClose) {
  DoorWorld d(0);
  d.PlacePlayer({1.2f, 0.9f, 1.2f});
  d.door->Action({1.2f, 0.9f, 1.2f}, true, false);
  d.w.StepSeconds(0.5);
  d.door->OpenDoorManual();
  d.PlacePlayer({0, 0.9f, 6});
  d.w.StepSeconds(3);
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::OpenPrimary);
  EXPECT_NEAR(math::DeltaAngle(90, d.Yaw()), 0, 0.01f);
}

TEST(Door, SwingTiming) {
  constexpr double kFrame = 1.0 / 60.0;
  DoorWorld d(0);
  d.door->Action({0, 1, 3}, false, false);
  EXPECT_TRUE(d.door->moving) << "without a handle the swing starts at once";
  d.w.Step(20, kFrame);  // a third of a second
  const float done = math::DeltaAngle(0, d.Yaw());
  EXPECT_GT(done, 0.88f * 90);
  EXPECT_LT(done, 0.95f * 90);
  d.w.Step(40, kFrame);  // one second in: still creeping towards the tolerance
  EXPECT_TRUE(d.door->moving);
  d.w.Step(20, kFrame);  // 1.33 s
  EXPECT_FALSE(d.door->moving);
  EXPECT_EQ(d.door->transform().localRotation(), d.door->doorOpen) << "snapped exactly";
}

TEST(Door, TwoQuickUsesOpenThenCloseMidSwing) {
  DoorWorld d(0);
  d.door->Action({0, 1, 3}, false, false);
  d.w.Step(10);
  const float part = math::DeltaAngle(0, d.Yaw());
  EXPECT_GT(part, 10);
  EXPECT_LT(part, 85);
  d.door->Action({0, 1, 3}, false, false);
  EXPECT_EQ(d.door->doorStatus, objDoor::DoorStatus::Closed);
  d.w.StepSeconds(2);
  EXPECT_NEAR(math::DeltaAngle(0, d.Yaw()), 0, 0.01f);
}

TEST(Door, AHandleAnimationDelaysTheSwingUnlessTheLeafIsAlreadyMoving) {
  DoorWorld d(0);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "door_handle";
  clip->length = 0.3f;
  d.w.Find("Leaf")->AddComponent<Animation>()->SetClip(clip);

  d.door->Action({0, 1, 3}, false, false);
  EXPECT_FALSE(d.door->moving);
  d.w.StepSeconds(0.35);
  EXPECT_NEAR(math::DeltaAngle(0, d.Yaw()), 0, 0.01f) << "the handle turns first";
  d.w.StepSeconds(0.2);
  EXPECT_TRUE(d.door->moving);
  EXPECT_GT(math::DeltaAngle(0, d.Yaw()), 1);

  // Interrupted mid-swing, the door stays "moving" and the next swing skips the handle.
  d.door->Action({0, 1, 3}, false, false);
  EXPECT_TRUE(d.door->moving);
  const float before = d.Yaw();
  d.w.Step(2);
  EXPECT_NE(d.Yaw(), before) << "no handle wait this time";
}

TEST(Door, AnAudioSourceIsAddedAndEachDrawPlaysItsOwnClipOrNothing) {
  DoorWorld d(0);
  ASSERT_TRUE(d.door->audSource);
  EXPECT_EQ(d.door->audSource.get(), d.w.Find("Door")->GetComponent<AudioSource>());
  // No clips set: every draw is silent, and nothing fails.
  d.door->Action({0, 1, 3}, false, false);
  EXPECT_FALSE(d.door->audSource->isPlaying());
}

}  // namespace
}  // namespace nw
