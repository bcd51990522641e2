// Scripted event triggers: walk-in and look conditions alone and together, the stage gate, the
// order the actions run in, re-arming, and switching off once the sound and the teleport are over.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/events/CamRaycastEvent.h"
#include "game/events/EventerRaycast.h"
#include "tests/events/EventWorld.h"

namespace nw::test {
namespace {

const std::string kLookRay = R"({ "component": "CamRaycastEvent" })";
// The volume is 2 m wide around z = 6, so it spans z from 5 to 7: this point lies well short of it
// and kInside is in its middle.
constexpr Vec3 kOutside{0, 1.1f, 0};
constexpr Vec3 kInside{0, 1.1f, 6};
constexpr float kAway = 90;  // a yaw that looks at nothing marked

std::string Recorder(const std::string& label, EventKind kind = EventKind::Action) {
  return R"({ "component": "RecordingAction", "kind": )" + std::to_string(static_cast<int>(kind)) +
         R"(, "label": ")" + label + R"(" })";
}

// The record is shared and emptied by each new EventWorld, so the answer speaks only of the world
// built last.
bool Fired() { return !RecordingAction::record().empty(); }

TEST(Eventer, WalkInAndLookConditionsTable) {
  // The look target stands 3 m beyond the volume's centre and 3 m to the side, 0.8 m up.
  struct Case {
    const char* what;
    bool volume, lookTarget;
    bool walkIn, lookAt;
    bool fires;
  } cases[] = {
      {"volume only, walked in", true, false, true, false, true},
      {"volume only, not walked in", true, false, false, false, false},
      {"look only, looked at", false, true, false, true, true},
      {"look only, not looked at", false, true, false, false, false},
      {"both, only walked in", true, true, true, false, false},
      {"both, only looked at", true, true, false, true, false},
      {"both, walked in then looked", true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventWorld e(1, TriggerJson("Trigger", {0, 1, 6}, "", c.volume, c.lookTarget, Recorder("fired")), kLookRay);
    e.Look(0, kAway);
    // No field switches the conditions on; the trigger takes them from the parts it has, a volume
    // and a marked child.
    EXPECT_EQ(e.EventerOf("Trigger")->usesCollision(), c.volume);
    EXPECT_EQ(e.EventerOf("Trigger")->usesRaycast(), c.lookTarget);
    if (c.walkIn) e.PlacePlayer(kInside);
    if (c.lookAt) e.LookAt(e.w.Find("Trigger/Look")->transform().position());
    e.w.Step(2);
    EXPECT_EQ(Fired(), c.fires);
    EXPECT_EQ(e.w.log().Contains("Event called Trigger Activated"), c.fires);
  }
}

// LookAt runs a single frame and nothing is stepped after it, so the trigger has to fire in the
// very frame the ray meets the target.
TEST(Eventer, WhicheverConditionComesSecondFiresIt) {
  EventWorld e(1, TriggerJson("Trigger", {0, 1, 6}, "", true, true, Recorder("fired")), kLookRay);
  e.Look(0, kAway);
  e.PlacePlayer(kInside);
  EXPECT_FALSE(Fired());
  e.LookAt(e.w.Find("Trigger/Look")->transform().position());
  EXPECT_TRUE(Fired()) << "looking second fires it";
}

// At stage 2 the gate for stage 3 stays shut, and walking in neither activates the trigger nor
// moves the story. At stage 3 the story goes on to 4, and the order of the two log lines shows
// that this comes before the event is called.
TEST(Eventer, StageGateMovesTheStoryOnBeforeTheActions) {
  for (int stage : {2, 3}) {
    SCOPED_TRACE(stage);
    EventWorld e(stage, TriggerJson("Gate", {0, 1, 6}, R"("atStage": 3, "goToNextStage": true)", true, false,
                                    Recorder("fired")));
    e.PlacePlayer(kInside);
    if (stage == 2) {
      EXPECT_FALSE(Fired());
      EXPECT_FALSE(e.EventerOf("Gate")->activated());
      EXPECT_EQ(ManagementOf(e.w)->Stage, 2);
    } else {
      EXPECT_TRUE(Fired());
      EXPECT_EQ(ManagementOf(e.w)->Stage, 4);
      EXPECT_LT(e.w.log().IndexOf("Go To Stage 4"), e.w.log().IndexOf("Event called Gate Activated"));
    }
  }
}

TEST(Eventer, RunsTheActionKindsInItsOwnOrderAndOneTeleport) {
  // Written in the reverse of the order they run in; the second teleport never runs.
  std::string actions;
  const EventKind kinds[] = {EventKind::SFX,        EventKind::Action,      EventKind::Teleport,
                             EventKind::Teleport,   EventKind::JumpScare,   EventKind::Fade,
                             EventKind::Interactable, EventKind::SpawnAmmo, EventKind::MoveObject,
                             EventKind::GameObject, EventKind::Door,        EventKind::Audio,
                             EventKind::Animation,  EventKind::RegainHP,    EventKind::Animation};
  int n = 0;
  for (EventKind k : kinds) {
    actions += (n ? ", " : "") + Recorder(std::to_string(n), k);
    ++n;
  }
  EventWorld e(1, TriggerJson("Trigger", {0, 1, 6}, "", true, false, actions));
  e.PlacePlayer(kInside);
  // The labels are positions in kinds. 12 and 14, the two Animations, come first and keep their
  // written order; from 11 down to 0 the order is reversed. Two labels are absent: 3, the second
  // Teleport, and 13, the RegainHP.
  const std::vector<std::string> expected = {"12", "14", "11", "10", "9", "8", "7", "6", "5", "4", "2", "1", "0"};
  EXPECT_EQ(RecordingAction::record(), expected);
}

TEST(Eventer, SwitchesOffAtOnceWithoutSoundOrTeleport) {
  EventWorld e(1, TriggerJson("Trigger", {0, 1, 6}, "", true, false, Recorder("fired")));
  // Moved directly and not with PlacePlayer, whose three frames would hide when it fired. The loop
  // checks that the trigger is on before each frame and stops right after the one that fired, so
  // the last check looks at that same frame.
  e.w.Find("Player")->transform().SetPosition(kInside);
  for (int frame = 0; frame < 5 && !Fired(); ++frame) {
    EXPECT_TRUE(e.w.Find("Trigger")->activeSelf());
    e.w.Step();
  }
  ASSERT_TRUE(Fired());
  EXPECT_FALSE(e.w.Find("Trigger")->activeSelf()) << "in the frame it fired";
}

TEST(Eventer, WaitsForItsSoundThenSwitchesOff) {
  // Event_Audio adds the trigger's source itself: the trigger still waits for it.
  const std::string sound = R"({ "component": "Event_Audio", "_AudioClip": "lose", "_Volume": 0.7 })";
  EventWorld e(1, TriggerJson("Trigger", {0, 1, 6}, "", true, false, sound));
  e.PlacePlayer(kInside);
  GameObject* trigger = e.w.Find("Trigger");
  EXPECT_TRUE(trigger->activeSelf());
  EXPECT_TRUE(trigger->GetComponent<AudioSource>()->isPlaying());
  EXPECT_FLOAT_EQ(trigger->GetComponent<AudioSource>()->volume(), 0.7f);
  e.w.StepSeconds(2.8);  // the clip lasts 3 s
  EXPECT_TRUE(trigger->activeSelf());
  e.w.StepSeconds(0.4);
  EXPECT_FALSE(trigger->activeSelf());
}

TEST(Eventer, WaitsForATimedTeleportToBringThePlayerBack) {
  const std::string teleport = R"({ "component": "Event_Teleport", "_TargetTransform": "Elsewhere", "Timer": 1 })";
  EventWorld e(1, TriggerJson("Trigger", {0, 1, 6}, "", true, false, teleport) +
                      R"(, { "name": "Elsewhere", "position": [10, 1.1, -10] })");
  e.PlacePlayer(kInside);
  // With a Timer of 1 the return comes a little later than this, since closing the eyes takes time
  // as well. The further 0.4 s leaves room for the eyes to open again.
  e.w.StepSeconds(1.1);
  EXPECT_TRUE(e.w.Find("Trigger")->activeSelf());
  e.w.StepSeconds(0.4);
  EXPECT_FALSE(e.w.Find("Trigger")->activeSelf());
}

// Leaving the volume is what arms the trigger again: a move of 0.3 m inside it leaves the count at
// 1, going out and in makes it 2. A repeating trigger also stays switched on after firing.
TEST(Eventer, ARepeatingTriggerFiresAgainOnlyAfterLeavingAndComingBack) {
  EventWorld e(1, TriggerJson("Trigger", {0, 1, 6}, R"("_Repeat": true)", true, false, Recorder("fired")));
  e.PlacePlayer(kInside);
  e.PlacePlayer(kInside + Vec3{0.3f, 0, 0});  // still inside
  EXPECT_EQ(RecordingAction::record().size(), 1u);
  e.PlacePlayer(kOutside);
  e.PlacePlayer(kInside);
  EXPECT_EQ(RecordingAction::record().size(), 2u);
  EXPECT_TRUE(e.w.Find("Trigger")->activeSelf());
}

TEST(Eventer, LookingStraightFromOneMarkedTargetToAnotherDoesNotActivateTheSecond) {
  // Two look-only triggers whose targets stand side by side at (3, 1.8, 9) and (3.5, 1.8, 9).
  EventWorld e(1, TriggerJson("A", {0, 1, 6}, R"("_Repeat": true)", false, true, Recorder("A")) + ", " +
                      TriggerJson("B", {0.5f, 1, 6}, R"("_Repeat": true)", false, true, Recorder("B")),
               kLookRay);
  // Seen from x = 0, z = 0 these are atan(3 / 9) = 18.43 and atan(3.5 / 9) = 21.25 degrees. The
  // boxes are 0.5 m wide with centres 0.5 m apart, so they touch and the ray crosses from one to
  // the other with no gap.
  const float atA = 18.43f, atB = 21.25f;
  e.Look(0, atA);
  e.Look(0, atB);  // straight across onto B's target
  EXPECT_EQ(RecordingAction::record(), std::vector<std::string>{"A"});
  // Looking at something unmarked in between is what lets B count as newly looked at.
  e.Look(0, kAway);
  e.Look(0, atB);
  EXPECT_EQ(RecordingAction::record(), (std::vector<std::string>{"A", "B"}));
}

TEST(Eventer, WithoutManagementTheTriggerGoesAndLonePartsSwitchOff) {
  // Loaded without EventWorld, whose level brings a Management along.
  TestWorld w;
  std::string error;
  ASSERT_TRUE(w.LoadScene(R"({ "objects": [
      { "name": "Trigger", "components": [ { "component": "Eventer" } ] },
      { "name": "LoneVolume", "components": [ { "component": "BoxCollider", "isTrigger": true },
                                             { "component": "EventerCollision" } ] } ] })",
                          &error))
      << error;
  w.Step();
  EXPECT_TRUE(w.log().Contains("Component Missing!"));
  // The two end differently: the Eventer's object is destroyed and can no longer be found, while
  // the lone volume still exists and is only switched off.
  EXPECT_EQ(w.Find("Trigger"), nullptr);
  EXPECT_FALSE(w.Find("LoneVolume")->activeSelf());
}

}  // namespace
}  // namespace nw::test
