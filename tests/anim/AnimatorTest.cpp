// The animator semantics the player, the ghost, the enemies and the items rely on.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "tests/support/TestWorld.h"

namespace nw {

// Receives the animation events of the wake-up state.
class AnimEventProbe : public Component {
  NW_COMPONENT(AnimEventProbe)
 public:
  // The names given here must match the "call" strings in the controller description, since that
  // is how an event finds its method.
  static void Describe(TypeBuilder<AnimEventProbe>& t) {
    t.Op("WakeEnd", &AnimEventProbe::WakeEnd).Op("Breath", &AnimEventProbe::Breath);
  }
  void WakeEnd() {
    ++wakeEnds;
    // An empty std::function throws when called, so the hook runs only if a test has set one. The
    // count goes up first, so the hook already sees it.
    if (onWakeEnd) onWakeEnd();
  }
  void Breath() { ++breaths; }
  int wakeEnds = 0;
  int breaths = 0;
  std::function<void()> onWakeEnd;
};
NW_REGISTER_COMPONENT(AnimEventProbe)

// Takes the root motion as the ghost does: into a velocity of its own.
class RootMotionTaker : public Component {
  NW_COMPONENT(RootMotionTaker)
 public:
  // With this hook present the animator leaves the object where it is and the movement arrives
  // here, so the sum equals the distance that would have been walked.
  void OnAnimatorMove() override {
    auto* animator = GetComponent<Animator>();
    taken += animator->deltaPosition();
    ++calls;
  }
  Vec3 taken{0.0f};
  int calls = 0;
};
NW_REGISTER_COMPONENT(RootMotionTaker)

namespace {

// Lengths are whole multiples of the test frame (1/64 s), so frame counts are exact.
const char* kBody = R"({
  "default": "Idle",
  "states": [
    { "name": "Idle", "length": 1, "loop": true },
    { "name": "Walk", "length": 2, "loop": true, "rootMotion": [0, 0, 2] },
    { "name": "Run", "length": 1, "loop": true, "rootMotion": 4 },
    { "name": "WakeUp", "length": 1, "next": "Idle", "rootMotion": [0, 0, 1],
      "events": [ { "time": 0.5, "call": "WakeEnd" } ] },
    { "name": "Breathe", "length": 0.5, "loop": true, "events": [ { "time": 0.25, "call": "Breath" } ] },
    { "name": "Fall", "length": 0.5, "rootMotion": [0, -2, 0] },
    { "name": "Nod", "length": 1, "tracks": [
        { "path": "Head", "keys": [ { "time": 0, "position": [0, 1, 0] },
                                    { "time": 1, "position": [0, 2, 0] } ] } ] }
  ] })";

class AnimatorTest : public testing::Test {
 protected:
  // The controller has to be registered before it can be fetched by name. A failed assertion in
  // SetUp keeps the test body from running on half-built objects.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.engine().Get<AnimationSystem>()->RegisterController(
        "Body", Json::parse(kBody), &error))
        << error;
    body = world.Create("Body");
    // The child's name must be Head, as the track of the Nod state finds it by that path.
    head = world.Create("Head", &body->transform());
    animator = body->AddComponent<Animator>();
    animator->SetController(world.engine().Get<AnimationSystem>()->Controller("Body"));
    // Sits on the same object as the animator, which is where the events are delivered.
    probe = body->AddComponent<AnimEventProbe>();
  }
  Vec3 Position() const { return body->transform().position(); }

  // Owns the objects and components that the raw pointers below refer to.
  TestWorld world;
  GameObject* body = nullptr;
  GameObject* head = nullptr;
  Animator* animator = nullptr;
  AnimEventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndReportsItsLength) {
  EXPECT_TRUE(animator->IsName("Idle"));
  // Takes effect at once: the checks below run without a step. The state lists no clip of its own,
  // and its clip name then reads the same as the state's.
  animator->Play("Walk");
  EXPECT_EQ(animator->currentStateName(), "Walk");
  EXPECT_FLOAT_EQ(animator->currentStateLength(), 2.0f);
  EXPECT_EQ(animator->currentClipName(), "Walk");
}

TEST_F(AnimatorTest, RequestsForTheCurrentStateDoNotRestartIt) {
  animator->Play("Walk");
  world.Step(32);  // a quarter of the two-second walk
  ASSERT_FLOAT_EQ(animator->currentNormalizedTime(), 0.25f);
  // Both kinds of request are tried, since either could wrongly start the walk again from 0.
  animator->CrossFade("Walk", 0.3f);
  animator->Play("Walk");
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 0.25f);
  world.Step(32);
  EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilTheFadeEnds) {
  animator->Play("Walk");
  world.Step();
  animator->CrossFade("Run", 0.5f);  // half of the one-second run: 32 frames
  // The fade length is a share of the target's length: 0.5 of the 1 s run is 32 frames, whereas
  // 0.5 of the 2 s walk would be 64. The steps of 16, 15 and 1 add up to exactly those 32.
  world.Step(16);
  // Asking again for the fade target neither restarts the target nor lengthens the fade.
  animator->CrossFade("Run", 0.5f);
  world.Step(15);
  EXPECT_TRUE(animator->IsName("Walk"));
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_EQ(animator->nextStateName(), "Run");
  world.Step();
  EXPECT_TRUE(animator->IsName("Run"));
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 0.5f);  // the target ran from the request on
}

TEST_F(AnimatorTest, PlayingTheFadeTargetFinishesTheFadeWithoutRestart) {
  // A full-length fade takes 64 frames, so the request after 16 frames falls in the middle of it.
  // The run has been playing since the fade began and stands at 16/64 = 0.25.
  animator->CrossFade("Run", 1.0f);
  world.Step(16);
  animator->Play("Run");
  EXPECT_TRUE(animator->IsName("Run"));
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, StateChainsToItsNextStateAndItsEventCallsTheBoundOperation) {
  animator->Play("WakeUp");
  // Frame 31 is at 31/64 = 0.484, just short of the event at 0.5; frame 32 reaches it exactly. The
  // same pattern follows at the end of the state, where frame 63 is still the wake-up and frame 64
  // is Idle.
  world.Step(31);
  EXPECT_EQ(probe->wakeEnds, 0);
  world.Step();  // normalised time 0.5
  EXPECT_EQ(probe->wakeEnds, 1);
  world.Step(31);
  EXPECT_TRUE(animator->IsName("WakeUp"));
  world.Step();
  EXPECT_TRUE(animator->IsName("Idle"));
  world.Step(128);
  EXPECT_EQ(probe->wakeEnds, 1);  // the event belongs to the wake-up, which ran once
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerCycle) {
  animator->Play("Breathe");
  // Whole cycles are stepped with the event inside each, so the count does not depend on how the
  // loop boundary is treated.
  world.Step(32 * 5);  // five half-second cycles
  EXPECT_EQ(probe->breaths, 5);
}

TEST_F(AnimatorTest, EventMayRequestANewStateOfItsOwnAnimator) {
  // The request comes from inside the animator's own update. The fade lasts 0.1 of the 1 s run,
  // about 6 frames, so it is still under way when the test looks right after the event.
  probe->onWakeEnd = [this] { animator->CrossFade("Run", 0.1f); };
  animator->Play("WakeUp");
  world.Step(32);
  EXPECT_EQ(animator->nextStateName(), "Run");
}

TEST_F(AnimatorTest, StateWithoutNextHoldsItsLastFrameWithoutRootMotion) {
  animator->Play("Fall");
  // These 32 frames are the whole half second of the fall: 2 m/s downwards for 0.5 s gives -1 m.
  world.Step(32);
  const Vec3 landed = Position();
  EXPECT_NEAR(landed.y, -1.0f, 1e-4f);
  world.Step(64);
  EXPECT_TRUE(animator->IsName("Fall"));
  EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 1.0f);
  // Exact equality, because a held last frame must add no motion, not even a small one.
  EXPECT_EQ(Position(), landed);
}

// The walk moves along the object's own +Z; after the turn that has to show up in world x, with z
// unchanged.
TEST_F(AnimatorTest, RootMotionFollowsTheObjectsFacingAndIsScaledBySpeed) {
  body->transform().SetEulerAngles({0, 90, 0});  // facing +X
  animator->Play("Walk");
  animator->SetSpeed(0.5f);
  world.Step(64);
  EXPECT_NEAR(Position().x, 1.0f, 1e-4f);  // 2 m/s at half speed for one second
  EXPECT_NEAR(Position().z, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 0.25f);  // the clock ran at half speed too
}

TEST_F(AnimatorTest, RootMotionIsBlendedAcrossAFade) {
  animator->Play("Walk");
  world.Step();
  // Distance per frame: 0.03125 m for the walk and 0.0625 m for the run.
  const float walkStep = 2.0f / 64, runStep = 4.0f / 64;
  animator->CrossFade("Run", 0.5f);
  // Starting from the walk's step makes the loop also reject a first blended frame that is slower
  // than the walk.
  float previous = walkStep;
  float travelled = 0;
  // The fade takes 0.5 of the 1 s run, or 32 frames, so the loop covers it exactly. Each step may
  // be no shorter than the one before and no longer than the run's.
  for (int i = 0; i < 32; ++i) {
    const float before = Position().z;
    world.Step();
    const float step = Position().z - before;
    EXPECT_GE(step, previous - 1e-6f) << "frame " << i;
    EXPECT_LE(step, runStep + 1e-6f) << "frame " << i;
    previous = step;
    travelled += step;
  }
  // The walk alone would cover 1 m and the run alone 2 m, so the blend has to land between 1.1 and
  // 1.9 m.
  EXPECT_GT(travelled, 32 * walkStep + 0.1f);  // neither the walk alone
  EXPECT_LT(travelled, 32 * runStep - 0.1f);   // nor the run alone
  EXPECT_NEAR(previous, runStep, 1e-5f);       // the fade ends on the run's own pace
}

TEST_F(AnimatorTest, AnimatorMoveHookTakesTheRootMotionInstead) {
  auto* taker = body->AddComponent<RootMotionTaker>();
  world.Step();  // the taker starts
  animator->Play("Run");
  world.Step(64);
  EXPECT_EQ(Position(), Vec3(0.0f));
  EXPECT_NEAR(taker->taken.z, 4.0f, 1e-4f);
  // One call for the idle frame above and 64 for the run: the hook is called even in a frame
  // without root motion, which adds nothing to the sum.
  EXPECT_EQ(taker->calls, 65);
  EXPECT_NEAR(animator->velocity().z, 4.0f, 1e-3f);
}

TEST_F(AnimatorTest, AnimationFollowsTheTimeScale) {
  animator->Play("Run");
  // Almost stopped but not zero. At normal speed the run would cover 4 m in these frames; scaled,
  // that is 0.000004 m, far below the limit checked.
  world.engine().SetTimeScale(1e-6);
  world.Step(64);
  EXPECT_LT(Position().z, 1e-4f);
  EXPECT_TRUE(animator->IsName("Run"));
}

TEST_F(AnimatorTest, StopPlaybackHoldsThePoseUntilTheNextRequest) {
  animator->Play("Nod");
  world.Step(32);
  const Vec3 pose = head->transform().localPosition();
  ASSERT_NEAR(pose.y, 1.5f, 1e-4f);
  animator->StopPlayback();
  world.Step(16);
  EXPECT_EQ(head->transform().localPosition(), pose);
  EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 0.5f);
  animator->Play("Nod");  // the current state: resumes where it stood
  // Counting on from frame 32, 16 more give 48/64 = 0.75, so the head stands at 1.75. A restart
  // would have put it at 1.25.
  world.Step(16);
  EXPECT_NEAR(head->transform().localPosition().y, 1.75f, 1e-4f);
}

TEST_F(AnimatorTest, RemovingTheAnimatorFreezesThePose) {
  animator->Play("Nod");
  world.Step(16);
  world.scene().Destroy(animator);
  world.Step();
  // The pose is read one step after the removal, so it does not matter whether the animator still
  // moved the head in that last frame.
  const Vec3 pose = head->transform().localPosition();
  EXPECT_GT(pose.y, 1.0f);
  world.Step(32);
  EXPECT_EQ(head->transform().localPosition(), pose);
  EXPECT_EQ(body->GetComponent<Animator>(), nullptr);
}

TEST_F(AnimatorTest, UnknownStateIsReportedAndChangesNothing) {
  animator->Play("Walk");
  // The request is refused as a whole: the walk stays current and no fade begins.
  animator->CrossFade("Swim", 0.2f);
  EXPECT_TRUE(animator->IsName("Walk"));
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_TRUE(world.log().Contains("Animator on Body: no state named 'Swim'"));
}

// The controller name is resolved while the scene loads, so the registration in SetUp has to come
// first. An unknown name makes the load fail, with an error that gives both the field and the
// missing name.
TEST_F(AnimatorTest, SceneFieldNamesTheController) {
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Ghost", "components": [
      { "component": "Animator", "controller": "Body", "speed": 1.5 } ] } ] })",
                              &error))
      << error;
  auto* loaded = world.Find("Ghost")->GetComponent<Animator>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsName("Idle"));
  EXPECT_FLOAT_EQ(loaded->speed(), 1.5f);

  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "name": "Ghost", "components": [
      { "component": "Animator", "controller": "Nobody" } ] } ] })",
                               &error, "Broken"));
  EXPECT_NE(error.find("Animator.controller"), std::string::npos) << error;
  EXPECT_NE(error.find("no animator controller named 'Nobody'"), std::string::npos) << error;
}

TEST(AnimatorControllerParse, RefusesBrokenDescriptions) {
  struct Case {
    const char* description;
    // A fragment that the error has to contain, so the rest of the wording may change freely.
    const char* message;
  };
  const Case cases[] = {
      {R"({ "states": [ { "name": "A", "next": "B" } ] })", "'next' names no state"},
      {R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "defined twice"},
      {R"({ "states": [ { "name": "A", "length": -1 } ] })", "'length'"},
      {R"({ "states": [ { "name": "A", "events": [ { "time": 2, "call": "X" } ] } ] })", "'time'"},
      {R"({ "states": [ { "name": "A", "events": [ { "time": 0.5 } ] } ] })", "'call'"},
      {R"({ "states": [ { "name": "A", "clip": "Missing" } ] })", "no animation clip named 'Missing'"},
      {R"({ "default": "B", "states": [ { "name": "A" } ] })", "'default'"},
      {R"({ "states": 3 })", "'states'"},
  };
  // One world serves all rows, and each row registers under the same name.
  TestWorld world;
  auto& system = *world.engine().Get<AnimationSystem>();
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(system.RegisterController("Bad", Json::parse(c.description), &error)) << c.description;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.description << " -> " << error;
  }
}

}  // namespace
}  // namespace nw
