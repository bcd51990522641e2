// Instantiate: copies of templates and of running objects.
#include <gtest/gtest.h>

#include "tests/support/Expect.h"

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using Names = std::vector<std::string>;

// The template refers both to things inside itself (Tip, Body, its own root) and to Outside, which
// a copy has to treat differently. It also carries a disabled script and an inactive child, so
// that those flags can be seen to survive copying.
class Cloning : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    std::string error;
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [
      { "name": "Outside", "components": [ { "component": "TestRecorder" } ] },
      { "name": "Template", "position": [1, 2, 3], "tag": "Pickup", "layer": 12,
        "components": [ { "component": "TestRecorder", "count": 7, "label": "tpl",
                          "numbers": [1, 2], "target": "Template/Body/Tip", "partner": "Outside",
                          "calls": [ { "target": "Template/Body", "component": "TestRecorder", "op": "Ping" },
                                     { "target": "Outside", "component": "TestRecorder", "op": "Ping" } ] },
                        { "component": "TestScript", "enabled": false } ],
        "children": [ { "name": "Body", "position": [0, 1, 0],
                        "components": [ { "component": "TestRecorder", "partner": "Template" } ],
                        "children": [ { "name": "Tip" } ] },
                      { "name": "Hidden", "active": false } ] }
    ] })", &error)) << error;
    world.Step();
    // The copies keep the name Template, so a path alone does not tell them from the original.
    // Tests hold this pointer and reach into a copy through its own transform.
    tpl = world.Find("Template");
  }
  TestWorld world;
  GameObject* tpl = nullptr;
};

TEST_F(Cloning, CopyHasTheValuesAndReferencesInsideItPointIntoTheCopy) {
  tpl->GetComponent<TestRecorder>()->count = 9;  // the current value is copied, not the file's
  GameObject* copy = world.scene().Instantiate(*tpl);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, tpl);
  auto* r = copy->GetComponent<TestRecorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count, 9);
  EXPECT_EQ(r->label, "tpl");
  EXPECT_EQ(r->numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(copy->tag(), "Pickup");
  EXPECT_EQ(copy->layer(), 12);
  EXPECT_FALSE(copy->GetComponent<TestScript>()->enabled());

  // The guard turns a missing child into a null that the assertion below reports, instead of
  // dereferencing nothing.
  GameObject* body = copy->transform().Find("Body") ? &copy->transform().Find("Body")->gameObject() : nullptr;
  ASSERT_NE(body, nullptr);
  EXPECT_NE(body, world.Find("Template/Body"));
  // The file gives this reference as Template/Body/Tip, yet in the copy it has to lead to the
  // copy's own Tip.
  EXPECT_EQ(r->target.get(), &copy->transform().Find("Body/Tip")->gameObject());
  EXPECT_EQ(r->partner.get(), world.Find("Outside")->GetComponent<TestRecorder>()) << "outside stays";
  EXPECT_EQ(body->GetComponent<TestRecorder>()->partner.get(), r) << "the copy's root, not the template";
  ASSERT_EQ(r->calls.entries.size(), 2u);
  // The targets of call entries follow the same rule as component fields: Body is inside and is
  // redirected, Outside is not and stays.
  EXPECT_EQ(r->calls.entries[0].target.get(), body);
  EXPECT_EQ(r->calls.entries[1].target.get(), world.Find("Outside"));
  EXPECT_FALSE(copy->transform().Find("Hidden")->gameObject().activeSelf());

  // The template is untouched.
  auto* t = tpl->GetComponent<TestRecorder>();
  // Redirecting the references must write only to the copy; the original still points at its own
  // Tip and its own root.
  EXPECT_EQ(t->target.get(), world.Find("Template/Body/Tip"));
  EXPECT_EQ(world.Find("Template/Body")->GetComponent<TestRecorder>()->partner.get(), t);
}

TEST_F(Cloning, AReferenceToAnObjectDestroyedThisFrameIsCopiedAndGoesWithIt) {
  // The object is only marked here and stays findable until the Step below, so the copy is made
  // while the reference is still live.
  world.scene().Destroy(world.Find("Outside"));
  GameObject* copy = world.scene().Instantiate(*tpl);
  ASSERT_NE(copy, nullptr) << world.log().lines().front();
  auto* r = copy->GetComponent<TestRecorder>();
  EXPECT_EQ(r->partner.get(), world.Find("Outside")->GetComponent<TestRecorder>());
  world.Step();
  // The copy's handles were never redirected, so they empty together with the object they shared
  // with the template.
  EXPECT_FALSE(r->partner);
  EXPECT_FALSE(r->calls.entries[1].target);
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(Cloning, CreationRunsAtOnceAndStartBeforeTheCopysFirstUpdate) {
  Journal().clear();
  auto* script = world.Create("Spawner")->AddComponent<TestScript>();
  GameObject* copy = nullptr;
  script->onUpdate = [&](TestScript& self) {
    // The value before the increment is tested: the first update sees 0 and returns, the second
    // sees 1 and makes the copy, and later ones return again. The two frames stepped below
    // therefore give exactly one copy.
    if (self.value++ != 1) return;
    copy = self.scene().Instantiate(*tpl);
    Journal().push_back("instantiated");
  };
  world.Step(2);
  ASSERT_NE(copy, nullptr);
  // The marker is written right after Instantiate returns, so the four lines before it are the
  // last ones written during the call. Both Awakes come before either OnEnable, parent before
  // child each time.
  const int at = JournalIndex("instantiated");
  // Awake and enable of the copy's components inside Instantiate; no start, no update yet.
  EXPECT_EQ(std::vector<std::string>(Journal().begin() + at - 4, Journal().begin() + at),
            (Names{"Template.Awake", "Body.Awake", "Template.OnEnable", "Body.OnEnable"}));
  // The template started during SetUp and the journal was cleared since, so a Template.Start found
  // here could only be the copy's.
  EXPECT_EQ(JournalCount("Template.Start"), 0);
  Journal().clear();
  world.Step();
  // The original and the spawner have started already, which leaves just the copy's two components
  // to start in this frame.
  EXPECT_EQ(Who("Start"), (Names{"Template", "Body"}));
  EXPECT_LT(JournalIndex("Body.Start"), JournalIndex("Template.Update"));
  EXPECT_EQ(JournalCount("Template.Update"), 2) << "the template and its copy";
}

TEST_F(Cloning, PoseAndParent) {
  GameObject* holder = world.Create("Holder");
  // The holder is moved and turned so that a pose taken as relative to the parent would give a
  // different result from one taken in world space.
  holder->transform().SetPosition({10, 0, 0});
  holder->transform().SetEulerAngles({0, 90, 0});
  GameObject* copy = world.scene().Instantiate(*tpl, Vec3(0, 0, 5), math::Euler(0, 180, 0),
                                               &holder->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), holder);
  ExpectVec(copy->transform().position(), {0, 0, 5});
  ExpectVec(copy->transform().eulerAngles(), {0, 180, 0});
  // Body sits at (0, 1, 0) under its root. The half turn about the y axis leaves that offset
  // alone, so adding it to (0, 0, 5) gives (0, 1, 5).
  ExpectVec(copy->transform().Find("Body")->position(), {0, 1, 5});

  GameObject* plain = world.scene().Instantiate(*tpl);
  EXPECT_EQ(plain->parent(), nullptr);
  // With no pose given, the copy takes the template's own position.
  ExpectVec(plain->transform().position(), {1, 2, 3});

  // A copy of an inactive object is inactive and sleeps.
  Journal().clear();
  GameObject* hidden = world.Find("Template/Hidden");
  // The journal was emptied before this line, so the check at the end covers both adding a
  // component to a sleeping object and copying it: neither wakes anything.
  hidden->AddComponent<TestRecorder>();
  GameObject* hiddenCopy = world.scene().Instantiate(*hidden);
  EXPECT_FALSE(hiddenCopy->activeSelf());
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace nw::test
