// Routines: when each kind of wait resumes, stopping, ownership and resume order.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using Names = std::vector<std::string>;

// Writes "<label>:<frame>" after each of `waits` waits of `seconds`.
Routine Waiter(Engine* e, std::string label, double seconds, int waits) {
  Journal().push_back(label + ":begin");
  for (int i = 0; i < waits; ++i) {
    co_await Wait(seconds);
    Journal().push_back(label + ":" + std::to_string(e->time().frameCount));
  }
}

Routine FrameStepper(Engine* e, std::string label) {
  for (;;) {
    co_await NextFrame();
    Journal().push_back(label + ":" + std::to_string(e->time().frameCount));
  }
}

Routine EndOfFrameMarker(std::string label) {
  co_await EndOfFrame();
  Journal().push_back(label + ".EndOfFrame");
}

Routine FixedMarker(Engine* e, int64_t* stepSeen) {
  co_await WaitFixed();
  *stepSeen = e->routines().fixedSteps();
  Journal().push_back("fixed:" + std::to_string(e->time().frameCount));
}

Routine UntilMarker(Engine* e, const bool* flag) {
  auto raised = Until([flag] { return *flag; });
  co_await raised;
  Journal().push_back("until:" + std::to_string(e->time().frameCount));
}

Routine Inner(Engine* e) {
  Journal().push_back("inner:begin");
  co_await Wait(0.05);
  Journal().push_back("inner:" + std::to_string(e->time().frameCount));
  co_await NextFrame();
  Journal().push_back("inner:end");
}

Routine Outer(Engine* e) {
  Journal().push_back("outer:begin");
  co_await Sub(Inner(e));
  Journal().push_back("outer:after:" + std::to_string(e->time().frameCount));
  co_await Inner(e);  // awaiting a routine directly nests it too
  Journal().push_back("outer:end");
}

class Routines : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    host = world.Create("Host")->AddComponent<TestScript>();
  }
  Engine* engine() { return &world.engine(); }
  int64_t frame() { return world.engine().time().frameCount; }
  TestWorld world;
  TestScript* host = nullptr;
};

TEST_F(Routines, FirstStepRunsAtOnceAndAWaitNeverEndsInTheFrameItBegan) {
  world.Step();
  RoutineHandle h = host->StartRoutine(Waiter(engine(), "zero", 0, 2));
  EXPECT_EQ(Journal(), (Names{"zero:begin"}));
  EXPECT_TRUE(h.running());
  world.Step();
  world.Step();
  EXPECT_EQ(Journal(), (Names{"zero:begin", "zero:2", "zero:3"})) << "a wait of 0 lasts one frame";
  EXPECT_FALSE(h.running());

  // Started inside an update, a wait of 0 still resumes in the next frame, not later this frame.
  Journal().clear();
  host->onUpdate = [this](TestScript& self) {
    if (self.value++ == 0) self.StartRoutine(Waiter(engine(), "inUpdate", 0, 1));
  };
  world.Step();
  EXPECT_EQ(Journal(), (Names{"inUpdate:begin"}));
  world.Step();
  EXPECT_EQ(Journal(), (Names{"inUpdate:begin", "inUpdate:" + std::to_string(frame())}));
}

TEST_F(Routines, TimedWaitResumesOnTheFirstFrameThatReachesItsTime) {
  // 1/64 s frames: 0.1 s has passed after 6.4 frames, so the seventh frame resumes it.
  host->StartRoutine(Waiter(engine(), "w", 0.1, 2));
  world.Step(20);
  EXPECT_EQ(Journal(), (Names{"w:begin", "w:7", "w:14"}));
}

// Waits written in whole frames of 50 fps, in a chain like the respawn's (catch, then 5.0 s to the
// new position, 1.5 s more to the wake-up sound): each ends on the very frame its time is
// reached, however long the clock has run and however the summed frame times round.
Routine Chain(Engine* e, std::vector<double> waits) {
  for (double w : waits) {
    co_await Wait(w);
    Journal().push_back(std::to_string(e->time().frameCount));
  }
}

TEST_F(Routines, WaitsEndingOnAFrameBoundaryEndOnThatFrameAt50Fps) {
  const double dt = 0.02;
  for (const int warmup : {0, 7, 180000}) {  // from the start, mid-second and after an hour
    SCOPED_TRACE(warmup);
    Journal().clear();
    world.Step(warmup, dt);
    const int64_t start = frame();
    host->StartRoutine(Chain(engine(), {1.0, 2.0, 2.0, 0.5, 1.0, 0.02, 3.14}));
    world.Step(600, dt);
    const std::vector<int64_t> at = {50, 150, 250, 275, 325, 326, 483};
    ASSERT_EQ(Journal().size(), at.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(Journal()[i], std::to_string(start + at[i])) << "wait " << i;
  }
}

TEST_F(Routines, EveryFrameOfTheFixedStepsLengthMakesExactlyOneStep) {
  for (const double dt : {0.02, 0.01, 0.04}) {
    SCOPED_TRACE(dt);
    const int64_t before = world.engine().routines().fixedSteps();
    const int frames = 20000;
    int64_t previous = before, uneven = 0;
    for (int f = 0; f < frames; ++f) {
      world.Step(1, dt);
      const int64_t steps = world.engine().routines().fixedSteps() - previous;
      previous += steps;
      // 0.01: a step every second frame; 0.04: two a frame.
      const int64_t expected = dt == 0.01 ? (f % 2 == 1 ? 1 : 0) : static_cast<int64_t>(dt / 0.02 + 0.5);
      uneven += steps != expected;
    }
    EXPECT_EQ(uneven, 0);
  }
}

// The pause menus wait at tiny time scales; the wait must still end after the game time it names.
TEST_F(Routines, WaitsCompleteAtPauseTimeScales) {
  struct Case {
    double scale, seconds, realSeconds;
  } cases[] = {{1e-6, 1.3e-6, 1.3}, {1e-5, 7e-6, 0.7}, {1.0, 1.3, 1.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    Journal().clear();
    world.engine().SetTimeScale(c.scale);
    const int64_t start = frame();
    RoutineHandle h = host->StartRoutine(Waiter(engine(), "w", c.seconds, 1));
    int frames = 0;
    while (h.running() && frames < 1000) {
      world.Step(1, 1.0 / 60.0);
      ++frames;
    }
    ASSERT_FALSE(h.running()) << "the wait never ended";
    EXPECT_NEAR(frames / 60.0, c.realSeconds, 1.5 / 60.0);
    EXPECT_EQ(Journal().back(), "w:" + std::to_string(start + frames));
  }
  EXPECT_GT(world.engine().time().deltaTime, 0.0);
}

TEST_F(Routines, NextFrameAndEndOfFrameResumeAtTheirPlacesInTheFrame) {
  auto* rec = world.Create("Rec")->AddComponent<TestRecorder>();
  (void)rec;
  world.Step();
  host->StartRoutine(FrameStepper(engine(), "next"));
  host->StartRoutine(EndOfFrameMarker("eof"));
  // Started between frames, the end-of-frame wait ends with the next frame, after late updates.
  Journal().clear();
  world.Step();
  EXPECT_EQ(Journal(), (Names{"Rec.FixedUpdate", "Rec.Update", "next:2", "Rec.LateUpdate", "eof.EndOfFrame"}));

  // From a late update, end of frame comes after every late update of the same frame.
  Journal().clear();
  host->onLateUpdate = [](TestScript& self) {
    if (self.value++ == 0) self.StartRoutine(EndOfFrameMarker("late"));
  };
  world.Step();
  EXPECT_EQ(Journal(), (Names{"Rec.FixedUpdate", "Rec.Update", "next:3", "Rec.LateUpdate", "late.EndOfFrame"}));
}

TEST_F(Routines, WaitFixedResumesAfterTheNextFixedStepAndUntilPollsEachFrame) {
  auto* rec = world.Create("Rec")->AddComponent<TestRecorder>();
  world.Step();  // 1/64 s: no fixed step yet
  int64_t seen = -1;
  const int64_t before = world.engine().routines().fixedSteps();
  host->StartRoutine(FixedMarker(engine(), &seen));
  Journal().clear();
  world.Step();  // 2/64 s: the first fixed step
  EXPECT_EQ(seen, before + 1);
  EXPECT_EQ(Journal(), (Names{"Rec.FixedUpdate", "fixed:2", "Rec.Update", "Rec.LateUpdate"}));
  rec->SetEnabled(false);

  bool flag = true;  // already true: still not before the next frame
  host->StartRoutine(UntilMarker(engine(), &flag));
  EXPECT_EQ(JournalCount("until:2"), 0);
  flag = false;
  Journal().clear();
  world.Step(3);
  EXPECT_TRUE(Journal().empty());
  flag = true;
  world.Step();
  EXPECT_EQ(Journal(), (Names{"until:6"}));
}

TEST_F(Routines, NestedRoutinesRunToTheirEndBeforeTheCallerContinues) {
  RoutineHandle h = host->StartRoutine(Outer(engine()));
  EXPECT_EQ(Journal(), (Names{"outer:begin", "inner:begin"}));
  world.Step(10);
  EXPECT_EQ(Journal(), (Names{"outer:begin", "inner:begin", "inner:4", "inner:end", "outer:after:5",
                              "inner:begin", "inner:9", "inner:end", "outer:end"}));
  EXPECT_FALSE(h.running());

  // Stopping the caller ends the nested routine with it.
  Journal().clear();
  h = host->StartRoutine(Outer(engine()));
  world.Step();
  host->StopRoutine(h);
  world.Step(10);
  EXPECT_EQ(Journal(), (Names{"outer:begin", "inner:begin"}));
  EXPECT_EQ(host->routineCount(), 0u);
}

Routine StopsItself(Component* owner, RoutineHandle* self) {
  Journal().push_back("self:1");
  co_await NextFrame();
  owner->StopRoutine(*self);
  Journal().push_back("self:2");  // the current slice runs on to its next wait
  co_await NextFrame();
  Journal().push_back("self:3");
}

TEST_F(Routines, StopByHandleIsSafeOnFinishedEmptyAndOwnHandles) {
  RoutineHandle done = host->StartRoutine(Waiter(engine(), "w", 0, 1));
  world.Step();
  ASSERT_FALSE(done.running());
  host->StopRoutine(done);
  host->StopRoutine(RoutineHandle{});
  host->StopRoutine(done);

  RoutineHandle self;
  self = host->StartRoutine(StopsItself(host, &self));
  world.Step(3);
  EXPECT_EQ(Journal(), (Names{"w:begin", "w:1", "self:1", "self:2"}));
  EXPECT_FALSE(self.running());
  host->StopRoutine(self);
  EXPECT_EQ(host->routineCount(), 0u);

  // A routine stopped from outside before its time never resumes.
  Journal().clear();
  const int64_t due = frame() + 4;  // 0.05 s is 3.2 frames
  RoutineHandle a = host->StartRoutine(Waiter(engine(), "a", 0.05, 1));
  RoutineHandle b = host->StartRoutine(Waiter(engine(), "b", 0.05, 1));
  host->StopRoutine(a);
  EXPECT_FALSE(a.running());
  EXPECT_TRUE(b.running());
  world.Step(5);
  EXPECT_EQ(Journal(), (Names{"a:begin", "b:begin", "b:" + std::to_string(due)}));
}

TEST_F(Routines, StopAllDeactivationAndDestructionEndTheOwnersRoutines) {
  auto* other = world.Create("Other")->AddComponent<TestScript>();
  host->StartRoutine(FrameStepper(engine(), "h1"));
  host->StartRoutine(FrameStepper(engine(), "h2"));
  RoutineHandle keep = other->StartRoutine(FrameStepper(engine(), "o"));
  host->StopAllRoutines();
  EXPECT_EQ(host->routineCount(), 0u);
  world.Step();
  EXPECT_EQ(Journal(), (Names{"o:1"}));

  // Deactivating the object (here through its parent) ends them; a disabled component keeps them.
  GameObject* parent = world.Create("Parent");
  other->transform().SetParent(&parent->transform());
  other->SetEnabled(false);
  world.Step();
  EXPECT_TRUE(keep.running());
  parent->SetActive(false);
  EXPECT_FALSE(keep.running());
  EXPECT_EQ(other->routineCount(), 0u);
  // An inactive object cannot start one: nothing runs, one warning.
  world.log().Clear();
  RoutineHandle refused = other->StartRoutine(Waiter(engine(), "refused", 0, 1));
  EXPECT_FALSE(refused.running());
  EXPECT_EQ(JournalCount("refused:begin"), 0);
  EXPECT_EQ(world.log().entries().size(), 1u);

  parent->SetActive(true);
  RoutineHandle h = host->StartRoutine(FrameStepper(engine(), "d"));
  world.scene().Destroy(&host->gameObject());
  EXPECT_TRUE(h.running()) << "destruction waits for the end of the frame";
  world.Step();
  EXPECT_FALSE(h.running());
  EXPECT_EQ(world.engine().routines().count(), 0u);
}

Routine DestroysItsOwnObject(Component* owner) {
  co_await NextFrame();  // inside frame 1
  owner->scene().Destroy(&owner->gameObject());
  Journal().push_back("destroyer:asked");
  co_await NextFrame();
  Journal().push_back("destroyer:after");
}

TEST_F(Routines, ARoutineThatDestroysItsOwnObjectEndsWithIt) {
  RoutineHandle h = host->StartRoutine(DestroysItsOwnObject(host));
  // A routine started while the object is being torn down (from OnDisable) ends with it too.
  RoutineHandle fromDisable;
  world.Find("Host")->AddComponent<TestScript>()->onDisable = [&](TestScript& self) {
    fromDisable = self.StartRoutine(FrameStepper(engine(), "fromDisable"));
  };
  world.Step();
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(fromDisable.running());
  EXPECT_EQ(world.engine().routines().count(), 0u);
  world.Step(2);
  EXPECT_EQ(JournalCount("destroyer:asked"), 1);
  EXPECT_EQ(JournalCount("destroyer:after"), 0);
  EXPECT_EQ(Who("OnDestroy"), (Names{"Host", "Host"}));
}

TEST_F(Routines, RemovingAComponentStopsItsRoutines) {
  RoutineHandle h = host->StartRoutine(FrameStepper(engine(), "r"));
  world.scene().Destroy(host);
  world.Step();
  EXPECT_FALSE(h.running());
  EXPECT_NE(world.Find("Host"), nullptr);
  world.Step(2);
  EXPECT_EQ(Journal(), (Names{"r:1", "Host.OnDisable", "Host.OnDestroy"}))
      << "it resumed in the frame of the removal, then ended with its component";
}

// What a wait holds (here a shared object captured by an Until predicate) is let go the moment its
// routine ends, not at some later sweep of the list, so nothing it holds outlives the owner: a
// predicate keeping a scene's loader or a component's partner must not keep them past a load.
TEST_F(Routines, AStoppedRoutineLetsGoOfWhatItsWaitHoldsAtOnce) {
  struct Held {};
  for (const bool destroyOwner : {false, true}) {
    SCOPED_TRACE(destroyOwner ? "owner destroyed" : "stopped by handle");
    auto* owner = world.Create("Owner")->AddComponent<TestScript>();
    auto held = std::make_shared<Held>();
    std::weak_ptr<Held> watch = held;
    RoutineHandle h = owner->StartRoutine([](std::shared_ptr<Held> keep) -> Routine {
      auto released = Until([keep] { return keep == nullptr; });
      co_await released;
    }(std::move(held)));
    world.Step();
    EXPECT_FALSE(watch.expired());
    if (destroyOwner) {
      world.scene().Destroy(&owner->gameObject());
      world.Step();
    } else {
      owner->StopRoutine(h);
    }
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(watch.expired());
  }
}

TEST_F(Routines, ResumeInStartOrderWhateverTheirWaits) {
  // "slow" was started first with the longer wait; both come due in frame 2.
  host->StartRoutine(Waiter(engine(), "slow", 0.03, 1));
  world.Step();
  auto* other = world.Create("Other")->AddComponent<TestScript>();
  other->StartRoutine(Waiter(engine(), "fast", 0, 1));
  host->StartRoutine(Waiter(engine(), "third", 0, 1));
  world.Step();
  EXPECT_EQ(Journal(), (Names{"slow:begin", "fast:begin", "third:begin", "slow:2", "fast:2", "third:2"}));
}

Routine Boss(Component* owner, RoutineHandle* victim, Engine* e) {
  co_await NextFrame();
  owner->StopRoutine(*victim);
  owner->StartRoutine(Waiter(e, "spawned", 0, 1));
  Journal().push_back("boss:done");
}

TEST_F(Routines, ARoutineThatStopsOrStartsOthersMidPass) {
  RoutineHandle victim;
  host->StartRoutine(Boss(host, &victim, engine()));
  victim = host->StartRoutine(FrameStepper(engine(), "victim"));
  RoutineHandle bystander = host->StartRoutine(FrameStepper(engine(), "bystander"));
  world.Step();
  // The victim was due in this pass but is stopped before its turn; the new routine ran its first
  // step at once and waits for the next frame.
  EXPECT_EQ(Journal(), (Names{"spawned:begin", "boss:done", "bystander:1"}));
  world.Step();
  EXPECT_EQ(Journal(), (Names{"spawned:begin", "boss:done", "bystander:1", "bystander:2", "spawned:2"}));
  EXPECT_FALSE(victim.running());
  EXPECT_TRUE(bystander.running());
}

}  // namespace
}  // namespace nw::test
