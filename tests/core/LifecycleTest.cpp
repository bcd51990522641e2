// The order of the creation, enable, start and update hooks, on scene load and later.
#include <gtest/gtest.h>

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using Names = std::vector<std::string>;

class Lifecycle : public testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  TestWorld world;
};

// Scene order on purpose puts the stand-ins for the stage runner and the bootstrap in the middle,
// the bootstrap (-100) before the stage runner (-200).
constexpr const char* kScene = R"({ "objects": [
  { "name": "A", "components": [ { "component": "TestRecorder" } ],
    "children": [ { "name": "A1", "components": [ { "component": "TestRecorder" } ] } ] },
  { "name": "Boot", "components": [ { "component": "TestBootstrapStandIn" } ] },
  { "name": "Stages", "components": [ { "component": "TestStagesStandIn" } ] },
  { "name": "Off", "active": false, "components": [ { "component": "TestRecorder" } ],
    "children": [ { "name": "OffChild", "components": [ { "component": "TestRecorder" } ] } ] },
  { "name": "Late", "components": [ { "component": "TestRecorder", "enabled": false } ] },
  { "name": "B", "components": [ { "component": "TestRecorder" } ] }
] })";

TEST_F(Lifecycle, SceneLoadRunsCreationThenEnableInSceneOrderAndStartsInExecutionOrder) {
  std::string error;
  ASSERT_TRUE(world.LoadScene(kScene, &error)) << error;
  // Creation for every object before any enable; the disabled component is created too.
  EXPECT_EQ(Who("Awake"), (Names{"A", "A1", "Boot", "Stages", "Late", "B"}));
  EXPECT_EQ(Who("OnEnable"), (Names{"A", "A1", "Boot", "Stages", "B"}));
  EXPECT_LT(JournalIndex("B.Awake"), JournalIndex("A.OnEnable"));
  EXPECT_TRUE(Who("Start").empty()) << "starts wait for the first frame";

  world.Step();
  EXPECT_EQ(Who("Start"), (Names{"Stages", "Boot", "A", "A1", "B"}));
  EXPECT_EQ(Who("Update"), (Names{"Stages", "Boot", "A", "A1", "B"}));
  EXPECT_EQ(Who("LateUpdate"), (Names{"Stages", "Boot", "A", "A1", "B"}));
  EXPECT_LT(JournalIndex("B.Start"), JournalIndex("Stages.Update"));
  EXPECT_LT(JournalIndex("B.Update"), JournalIndex("Stages.LateUpdate"));
  for (const char* off : {"Off", "OffChild", "Late"})
    for (const char* hook : {"OnEnable", "Start", "Update"})
      EXPECT_EQ(JournalCount(std::string(off) + "." + hook), 0) << off << "." << hook;
  EXPECT_EQ(JournalCount("Off.Awake"), 0);
  EXPECT_EQ(JournalCount("OffChild.Awake"), 0);

  world.Step(2);
  EXPECT_EQ(JournalCount("A.Start"), 1);
  EXPECT_EQ(JournalCount("A.Update"), 3);
}

TEST_F(Lifecycle, ComponentEnabledLaterStartsBeforeItsFirstUpdate) {
  ASSERT_TRUE(world.LoadScene(kScene));
  world.Step(2);
  auto* late = world.Find("Late")->GetComponent<TestRecorder>();
  Journal().clear();
  late->SetEnabled(true);
  EXPECT_EQ(Journal(), (Names{"Late.OnEnable"}));
  world.Step();
  ASSERT_NE(JournalIndex("Late.Start"), -1);
  EXPECT_LT(JournalIndex("Late.Start"), JournalIndex("Late.Update"));
  EXPECT_LT(JournalIndex("Late.Start"), JournalIndex("Stages.Update"));
  EXPECT_EQ(JournalCount("Late.Awake"), 0) << "it was created with the scene";

  // Enabled from inside an earlier component's update: it has not started, so it does not
  // update in that frame; it starts first thing in the next.
  auto* script = world.Create("Script")->AddComponent<TestScript>();
  auto* z = world.Create("Z")->AddComponent<TestRecorder>();
  z->SetEnabled(false);
  script->onUpdate = [z](TestScript& self) {
    if (self.value++ == 1) z->SetEnabled(true);
  };
  world.Step();  // the script starts and updates (value 0 -> 1)
  Journal().clear();
  world.Step();  // Z enabled during this update
  EXPECT_EQ(Journal(), (Names{"Stages.Update", "Boot.Update", "A.Update", "A1.Update", "Late.Update",
                              "B.Update", "Z.OnEnable", "Stages.LateUpdate", "Boot.LateUpdate", "A.LateUpdate",
                              "A1.LateUpdate", "Late.LateUpdate", "B.LateUpdate"}));
  Journal().clear();
  world.Step();
  EXPECT_EQ(Journal().front(), "Z.Start");
  EXPECT_EQ(JournalCount("Z.Update"), 1);
}

TEST_F(Lifecycle, ActivationWakesOnceAndDeactivationDisables) {
  ASSERT_TRUE(world.LoadScene(kScene));
  world.Step();
  GameObject* off = world.Find("Off");
  Journal().clear();
  off->SetActive(true);
  // Creation and enable at once, parent first, children after; start waits for the frame.
  EXPECT_EQ(Journal(), (Names{"Off.Awake", "Off.OnEnable", "OffChild.Awake", "OffChild.OnEnable"}));
  EXPECT_TRUE(off->transform().GetChild(0)->gameObject().activeInHierarchy());
  world.Step();
  EXPECT_LT(JournalIndex("Off.Start"), JournalIndex("Off.Update"));
  EXPECT_LT(JournalIndex("OffChild.Start"), JournalIndex("Stages.Update"));

  Journal().clear();
  off->SetActive(false);
  EXPECT_EQ(Journal(), (Names{"Off.OnDisable", "OffChild.OnDisable"}));
  EXPECT_FALSE(off->transform().GetChild(0)->gameObject().activeInHierarchy());
  EXPECT_TRUE(off->transform().GetChild(0)->gameObject().activeSelf());
  world.Step();
  EXPECT_EQ(JournalCount("Off.Update"), 0);
  off->SetActive(true);
  world.Step();
  EXPECT_EQ(JournalCount("Off.Awake"), 0);
  EXPECT_EQ(JournalCount("Off.Start"), 0);
  EXPECT_EQ(JournalCount("Off.OnEnable"), 1);
  EXPECT_EQ(JournalCount("Off.Update"), 1);
}

TEST_F(Lifecycle, ObjectActivatedByAStartStartsInTheSameFrameBeforeAnyUpdate) {
  ASSERT_TRUE(world.LoadScene(kScene));
  // The stage runner's start switches on the objects of the first stage.
  auto* runner = world.Find("Stages")->AddComponent<TestScript>();
  runner->onStart = [this](TestScript&) { world.Find("Off")->SetActive(true); };
  world.Step();
  ASSERT_NE(JournalIndex("OffChild.Start"), -1);
  EXPECT_LT(JournalIndex("OffChild.Start"), JournalIndex("Stages.Update"));
  EXPECT_EQ(JournalCount("Off.Update"), 1);
}

TEST_F(Lifecycle, ChildInactiveOnItsOwnStaysAsleepWhenTheParentWakes) {
  GameObject* parent = world.Create("P");
  parent->SetActive(false);
  GameObject* child = world.Create("C", &parent->transform());
  child->SetActive(false);
  parent->AddComponent<TestRecorder>();
  child->AddComponent<TestRecorder>();
  EXPECT_TRUE(Journal().empty()) << "components added to inactive objects sleep";
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Names{"P.Awake", "P.OnEnable"}));
  child->SetActive(true);
  EXPECT_EQ(JournalCount("C.Awake"), 1);
}

TEST_F(Lifecycle, ComponentsAddedAtRunTimeWakeAtOnceAndStartBeforeTheirFirstUpdate) {
  GameObject* g = world.Create("G");
  g->AddComponent<TestRecorder>();
  EXPECT_EQ(Journal(), (Names{"G.Awake", "G.OnEnable"}));
  world.Step();
  EXPECT_EQ(Journal(), (Names{"G.Awake", "G.OnEnable", "G.Start", "G.Update", "G.LateUpdate"}));
  Journal().clear();
  world.Step();  // 2/64 s have passed: the first fixed step, before the update
  EXPECT_EQ(Journal(), (Names{"G.FixedUpdate", "G.Update", "G.LateUpdate"}));
}

TEST_F(Lifecycle, FixedUpdatesFollowScaledTimeAfterStarts) {
  world.Create("G")->AddComponent<TestRecorder>();
  // 1/64 s frames against a 0.02 s step: 70 frames hold 54.7 steps.
  world.Step(70);
  EXPECT_EQ(JournalCount("G.FixedUpdate"), 54);
  EXPECT_LT(JournalIndex("G.Start"), JournalIndex("G.FixedUpdate"));
  Journal().clear();
  world.engine().SetTimeScale(0.5);
  world.Step(100);  // 0.78 s of game time more: 93.75 steps in all
  EXPECT_EQ(JournalCount("G.FixedUpdate"), 93 - 54);
}

}  // namespace
}  // namespace nw::test
