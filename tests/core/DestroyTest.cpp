// Deferred destruction, weak handles and objects that survive scene loads.
#include <gtest/gtest.h>

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using Names = std::vector<std::string>;

// Each test starts with an empty world and a clean journal. The journal is reached through a free
// function and is not part of the world, so a new world alone would not empty it.
class Destruction : public testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  TestWorld world;
};

TEST_F(Destruction, ObjectGoesAtTheEndOfTheFrameWithItsChildren) {
  GameObject* parent = world.Create("P");
  GameObject* child = world.Create("C", &parent->transform());
  GameObject* grandchild = world.Create("GC", &child->transform());
  for (GameObject* g : {parent, child, grandchild}) g->AddComponent<TestRecorder>();
  world.Step();
  // Weak handles are taken before the destruction because the plain pointers dangle afterwards;
  // only the handles may be asked whether the objects are still there.
  Ref<GameObject> p = parent, c = child, gc = grandchild;
  Ref<TestRecorder> comp = grandchild->GetComponent<TestRecorder>();

  // Destroyed from an update: the object stays whole for the rest of the frame.
  auto* script = world.Create("Script")->AddComponent<TestScript>();
  bool seenAfter = false;
  script->onUpdate = [&](TestScript& self) {
    // The first update sees 0 and returns; the second sees 1 and destroys the parent. That leaves
    // one quiet frame in which the journal can be cleared.
    if (self.value++ != 1) return;
    self.scene().Destroy(parent);
  };
  script->onLateUpdate = [&](TestScript& self) {
    // The value is 2 from the destroying update onwards, so this runs later in that same frame and
    // finds the handles live and the whole path still in the scene.
    if (self.value == 2) seenAfter = p && gc && comp && self.scene().Find("P/C/GC") != nullptr;
  };
  world.Step();  // the script starts
  Journal().clear();
  world.Step();
  EXPECT_TRUE(seenAfter);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_FALSE(gc);
  EXPECT_FALSE(comp);
  EXPECT_EQ(world.scene().Find("P", true), nullptr);
  // Every component is disabled, then every one is destroyed, each once.
  EXPECT_EQ(Who("OnDisable"), (Names{"P", "C", "GC"}));
  // The order is from parent to child, the same as for OnDisable. The two passes do not
  // interleave: the grandchild is disabled before the parent is destroyed.
  EXPECT_EQ(Who("OnDestroy"), (Names{"P", "C", "GC"}));
  EXPECT_LT(JournalIndex("GC.OnDisable"), JournalIndex("P.OnDestroy"));
  // The object that carries the script is the one left.
  EXPECT_EQ(world.scene().objects().size(), 1u);
}

TEST_F(Destruction, ParentAndChildDestroyedInOneFrameEachGetOneDestroy) {
  GameObject* parent = world.Create("P");
  GameObject* child = world.Create("C", &parent->transform());
  parent->AddComponent<TestRecorder>();
  child->AddComponent<TestRecorder>();
  world.Step();
  Journal().clear();
  world.scene().Destroy(parent);
  world.scene().Destroy(child);
  world.scene().Destroy(parent);  // twice is harmless
  world.Step();
  // The child is reached twice, through its parent and by its own call, and the parent is asked
  // for twice. Each must still be torn down a single time.
  EXPECT_EQ(JournalCount("P.OnDestroy"), 1);
  EXPECT_EQ(JournalCount("C.OnDestroy"), 1);
  EXPECT_EQ(JournalCount("C.OnDisable"), 1);
  EXPECT_TRUE(world.scene().objects().empty());

  // The child first, then the parent.
  parent = world.Create("P");
  // Both variables now name new objects; the old ones went with the previous frame. This time the
  // child is already marked when its parent's destruction reaches it.
  child = world.Create("C", &parent->transform());
  child->AddComponent<TestRecorder>();
  Journal().clear();
  world.scene().Destroy(child);
  world.scene().Destroy(parent);
  world.Step();
  EXPECT_EQ(JournalCount("C.OnDestroy"), 1);
  EXPECT_TRUE(world.scene().objects().empty());
}

TEST_F(Destruction, DelayedDestructionWaitsForGameTime) {
  GameObject* g = world.Create("G");
  g->AddComponent<TestRecorder>();
  Ref<GameObject> ref = g;
  // At 1/64 s a frame, six frames make 0.09375 s, just short of the delay, and the seventh brings
  // 0.109375 s.
  world.scene().Destroy(g, 0.1);
  // 0.1 s of game time passes with the seventh 1/64 s frame.
  world.Step(6);
  EXPECT_TRUE(ref);
  EXPECT_EQ(JournalCount("G.OnDestroy"), 0);
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(JournalCount("G.OnDestroy"), 1);

  // The delay is in scaled time.
  g = world.Create("H");
  ref = g;
  world.engine().SetTimeScale(0.5);
  // At half speed a frame adds 1/128 s of game time: twelve frames give 0.09375 s and the
  // thirteenth 0.1015625 s. Counted in real time, the object would have gone with the seventh
  // frame.
  world.scene().Destroy(g, 0.1);
  world.Step(12);
  EXPECT_TRUE(ref);
  world.Step(1);
  EXPECT_FALSE(ref);
}

TEST_F(Destruction, ComponentRemovalLeavesTheObject) {
  GameObject* g = world.Create("G");
  auto* a = g->AddComponent<TestRecorder>();
  auto* b = g->AddComponent<TestScript>();
  world.Step();
  Ref<TestRecorder> ra = a;
  Ref<GameObject> rg = g;
  Journal().clear();
  // Given a component, Destroy removes just that component and leaves the object and its other
  // components in place.
  world.scene().Destroy(a);
  EXPECT_EQ(g->GetComponent<TestRecorder>(), a) << "still there until the end of the frame";
  world.Step();
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rg);
  EXPECT_EQ(g->GetComponent<TestRecorder>(), nullptr);
  EXPECT_EQ(g->components().size(), 1u);
  EXPECT_EQ(g->components().front().get(), b);
  // The recorder gets its whole last frame, updates included, before it is disabled and destroyed.
  // The script that stays updates in silence, so these lines are all the recorder's.
  EXPECT_EQ(Journal(), (Names{"G.FixedUpdate", "G.Update", "G.LateUpdate", "G.OnDisable", "G.OnDestroy"}));
  world.Step();
  // Still one after another frame: the removed component is no longer updated.
  EXPECT_EQ(JournalCount("G.Update"), 1);
}

TEST_F(Destruction, DestroyingAnInactiveObjectRunsDestroyOnlyForWhatWoke) {
  GameObject* woke = world.Create("Woke");
  woke->AddComponent<TestRecorder>();
  // The recorder was added while the object was active, so it has woken. Below, the object is
  // switched off before its recorder is added, and that order is what keeps it from ever waking.
  woke->SetActive(false);
  GameObject* slept = world.Create("Slept");
  slept->SetActive(false);
  slept->AddComponent<TestRecorder>();
  Journal().clear();
  world.scene().Destroy(woke);
  world.scene().Destroy(slept);
  world.Step();
  // Woke was already inactive, so destroying it brings no second OnDisable, and Slept leaves no
  // line at all.
  EXPECT_EQ(Journal(), (Names{"Woke.OnDestroy"}));
}

TEST_F(Destruction, SurvivorsOutliveSceneLoadsWithTheirRoutines) {
  world.engine().scenes().RegisterScene("Next", R"({ "objects": [ { "name": "New" } ] })");
  GameObject* keeper = world.Create("Keeper");
  GameObject* keeperChild = world.Create("KeeperChild", &keeper->transform());
  auto* keeperScript = keeperChild->AddComponent<TestScript>();
  keeperChild->DontDestroyOnLoad();  // keeps the whole hierarchy
  GameObject* doomed = world.Create("Doomed");
  auto* doomedScript = doomed->AddComponent<TestScript>();
  doomed->AddComponent<TestRecorder>();
  world.Step();

  // The label is taken by value so that the routine's own frame holds the text. A reference would
  // point at a temporary that is gone by the time the routine resumes.
  auto forever = [](std::string label) -> Routine {
    for (;;) {
      // Waiting comes before writing, so starting the routine leaves no line and each resumption
      // leaves one.
      co_await NextFrame();
      Journal().push_back(label);
    }
  };
  RoutineHandle kept = keeperScript->StartRoutine(forever("kept"));
  RoutineHandle lost = doomedScript->StartRoutine(forever("lost"));
  Ref<GameObject> k = keeper, kc = keeperChild, d = doomed;
  Journal().clear();
  // This only asks for the load; the scenes change during the Step that follows.
  world.engine().scenes().LoadScene("Next");
  world.Step();
  EXPECT_TRUE(k);
  EXPECT_TRUE(kc);
  EXPECT_FALSE(d);
  EXPECT_TRUE(kept.running());
  EXPECT_FALSE(lost.running());
  EXPECT_EQ(JournalCount("Doomed.OnDestroy"), 2) << "one for each of its two components";
  EXPECT_NE(world.scene().Find("New"), nullptr);
  EXPECT_TRUE(keeperChild->survivesSceneLoad());
  world.Step();
  EXPECT_EQ(JournalCount("kept"), 2);
  // The single line comes from the first of the two frames: the routine resumed once more before
  // the load took its object away.
  EXPECT_EQ(JournalCount("lost"), 1);
}

// A component named through an interface it implements: the handle goes with the component.
class Openable {
 public:
  virtual ~Openable() = default;
  virtual void Open() = 0;
};
// Hatch joins two unrelated bases. A lookup by Openable has to cross from one to the other, and
// the handle must follow the component's life although Openable itself has no tie to the engine.
class Hatch : public Component, public Openable {
  NW_COMPONENT(Hatch)
 public:
  static void Describe(TypeBuilder<Hatch>&) {}
  void Open() override { ++opened; }
  int opened = 0;
};
NW_REGISTER_COMPONENT(Hatch)

TEST_F(Destruction, AnInterfaceHandleReadsGoneWithItsComponent) {
  GameObject* g = world.Create("Hatch");
  auto* hatch = g->AddComponent<Hatch>();
  Ref<Openable> ref = g->GetComponent<Openable>();
  ASSERT_TRUE(ref);
  ref->Open();
  EXPECT_EQ(hatch->opened, 1);
  world.scene().Destroy(hatch);
  EXPECT_TRUE(ref) << "still there for the rest of the frame";
  world.Step();
  EXPECT_FALSE(ref);
  // The handle gives null and not the old address, so a caller that checks the pointer is served
  // as well as one that tests the handle.
  EXPECT_EQ(ref.get(), nullptr);

  // Something that is not a scene object has no life to follow: it reads as gone at once.
  struct Loose : Openable {
    void Open() override {}
  } loose;
  EXPECT_FALSE(Ref<Openable>(&loose));
}

}  // namespace
}  // namespace nw::test
