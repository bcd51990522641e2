// Finding objects and components: by tag, by name, below and above an object.
#include <gtest/gtest.h>

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using Names = std::vector<std::string>;

// Keeps the order of the result, so one comparison checks membership, order and duplicates
// together.
Names NamesOf(const std::vector<GameObject*>& v) {
  Names out;
  for (auto* g : v) out.push_back(g->name());
  return out;
}

// Gives one name per component, not per object: an object with two matching components is named
// twice, as A2 is below.
template <class T>
Names OwnersOf(const std::vector<T*>& v) {
  Names out;
  for (auto* c : v) out.push_back(c->gameObject().name());
  return out;
}

class Lookups : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    std::string error;
    // Tree:  Root(R) -> A(R) -> A1(R, off) -> A1a(R)
    //                       -> A2(R)
    //                -> B(off) -> B1(R)
    //                -> C(R, component disabled)
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [
      { "name": "Ghost", "tag": "Enemy" },
      { "name": "Root", "components": [ { "component": "TestRecorder" } ], "children": [
        { "name": "A", "tag": "Enemy", "components": [ { "component": "TestRecorder" } ], "children": [
          { "name": "A1", "active": false, "tag": "Enemy", "components": [ { "component": "TestRecorder" } ],
            "children": [ { "name": "A1a", "components": [ { "component": "TestRecorder" } ] } ] },
          { "name": "A2", "components": [ { "component": "TestRecorder" }, { "component": "TestStagesStandIn" } ] } ] },
        { "name": "B", "active": false, "children": [
          { "name": "B1", "components": [ { "component": "TestRecorder" } ] } ] },
        { "name": "C", "tag": "Enemy", "components": [ { "component": "TestRecorder", "enabled": false } ] } ] },
      { "name": "A" }
    ] })", &error)) << error;
  }
  // Reaches inactive objects too, unlike Scene::Find by default: the tests use at("Root/A/A1")
  // although A1 is off. The result is not checked, so a mistyped path crashes the test.
  GameObject* at(const char* path) { return world.Find(path); }
  TestWorld world;
};

TEST_F(Lookups, ByTagOldestLiveActiveFirstAndAllInSceneOrder) {
  Scene& s = world.scene();
  EXPECT_EQ(s.FindWithTag("Enemy"), at("Ghost"));
  // A1 has the tag too but is inactive, so it is left out. C counts, because its component is
  // disabled but the object itself is active.
  EXPECT_EQ(NamesOf(s.FindGameObjectsWithTag("Enemy")), (Names{"Ghost", "A", "C"}));
  EXPECT_EQ(s.FindWithTag("Nobody"), nullptr);
  // Destroyed: still found until the end of the frame.
  s.Destroy(at("Ghost"));
  EXPECT_EQ(s.FindWithTag("Enemy"), at("Ghost"));
  world.Step();
  // Ghost went at the end of that frame, so the next oldest holder of the tag answers.
  EXPECT_EQ(s.FindWithTag("Enemy")->name(), "A");
  // A tag set at run time on a newer object does not jump the queue; an older one does.
  world.Create("Late")->SetTag("Enemy");
  EXPECT_EQ(s.FindWithTag("Enemy")->name(), "A");
  // Root was loaded before A, so it comes first although it got the tag last: the age of the
  // object decides, not the time of tagging.
  at("Root")->SetTag("Enemy");
  EXPECT_EQ(s.FindWithTag("Enemy")->name(), "Root");
  EXPECT_EQ(NamesOf(s.FindGameObjectsWithTag("Enemy")), (Names{"Root", "A", "C", "Late"}));
  // A tag taken away, and the objects without one.
  at("Root/A")->SetTag("Untagged");
  EXPECT_EQ(NamesOf(s.FindGameObjectsWithTag("Enemy")), (Names{"Root", "C", "Late"}));
  // "Untagged" can be searched for like a tag. Root is tagged by now, which leaves A as the oldest
  // active object without one, ahead of A2 and the top-level A.
  EXPECT_EQ(s.FindWithTag("Untagged"), at("Root/A"));
  // Root already has this tag; setting it again must not enter it a second time.
  at("Root")->SetTag("Enemy");
  EXPECT_EQ(NamesOf(s.FindGameObjectsWithTag("Enemy")), (Names{"Root", "C", "Late"})) << "listed once";
}

TEST_F(Lookups, ByNameAndByPathWithAndWithoutInactive) {
  Scene& s = world.scene();
  // A name without a slash matches at any depth, so both Root/A and the top-level A qualify, and
  // the one loaded first wins.
  EXPECT_EQ(s.Find("A"), &world.Find("Root/A")->transform().gameObject()) << "the older of the two";
  // A1 is inactive, and inactive objects are found only when the second argument is true.
  EXPECT_EQ(s.Find("A1"), nullptr);
  EXPECT_EQ(s.Find("A1", true)->name(), "A1");
  EXPECT_EQ(s.Find("B1"), nullptr) << "active itself but below an inactive parent";
  EXPECT_NE(s.Find("B1", true), nullptr);
  EXPECT_EQ(s.Find("Root/A/A2")->name(), "A2");
  // The same rule holds along a path: A1a is active on its own, but A1 above it is off.
  EXPECT_EQ(s.Find("Root/A/A1/A1a"), nullptr);
  EXPECT_EQ(s.Find("Root/A/A1/A1a", true)->name(), "A1a");
  EXPECT_EQ(s.Find("Root/Nope"), nullptr);
  EXPECT_EQ(s.Find("Nope"), nullptr);
}

TEST_F(Lookups, ChildByNamePathAndIndexIncludeInactive) {
  Transform& root = at("Root")->transform();
  // B is inactive but still counts as a child, so it keeps index 1 and C has index 2.
  ASSERT_EQ(root.childCount(), 3);
  EXPECT_EQ(root.GetChild(1)->gameObject().name(), "B");
  // An index past either end gives null instead of failing, so callers have to check the result.
  EXPECT_EQ(root.GetChild(3), nullptr);
  EXPECT_EQ(root.GetChild(-1), nullptr);
  EXPECT_EQ(root.Find("B")->gameObject().name(), "B");
  EXPECT_EQ(root.Find("A/A1/A1a")->gameObject().name(), "A1a");
  // A1 sits one level further down and needs the path "A/A1". Scene::Find differs here, as it
  // searches the whole scene for a bare name.
  EXPECT_EQ(root.Find("A1"), nullptr) << "direct children only";
  EXPECT_EQ(root.Find("A/Nope"), nullptr);
  EXPECT_EQ(at("Root/A/A1")->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(at("Root/A/A2")->parent()->parent(), at("Root"));
}

TEST_F(Lookups, ComponentsInChildrenPreOrderSelfFirst) {
  GameObject* root = at("Root");
  EXPECT_EQ(OwnersOf(root->GetComponentsInChildren<TestRecorder>()), (Names{"Root", "A", "A2", "A2", "C"}))
      << "derived types count; disabled components count; inactive objects do not";
  // A1 and A1a now stand between A and A2, because a child's whole subtree is finished before its
  // next sibling begins.
  EXPECT_EQ(OwnersOf(root->GetComponentsInChildren<TestRecorder>(true)),
            (Names{"Root", "A", "A1", "A1a", "A2", "A2", "B1", "C"}));
  EXPECT_EQ(root->GetComponentInChildren<TestRecorder>(), root->GetComponent<TestRecorder>());
  EXPECT_EQ(root->GetComponentInChildren<TestStagesStandIn>()->gameObject().name(), "A2");
  // B has no component of its own, and B1 does not count while B is off, so the search ends with
  // null until inactive objects are asked for.
  EXPECT_EQ(at("Root/B")->GetComponentInChildren<TestRecorder>(), nullptr);
  EXPECT_EQ(world.Find("Root/B")->GetComponentInChildren<TestRecorder>(true)->gameObject().name(), "B1");
  // All of one type on an object, in the order they stand on it.
  auto onA2 = at("Root/A/A2")->GetComponents<TestRecorder>();
  ASSERT_EQ(onA2.size(), 2u);
  EXPECT_EQ(onA2[1], at("Root/A/A2")->GetComponent<TestStagesStandIn>());
  EXPECT_EQ(at("Root/A/A2")->GetComponent("TestStagesStandIn"), onA2[1]);
  EXPECT_EQ(at("Root/A/A2")->GetComponent("TestNothing"), nullptr);
}

TEST_F(Lookups, ComponentInParentsSelfFirst) {
  GameObject* a1a = world.Find("Root/A/A1/A1a");
  // A1a is asleep below A1, so the search is told to include inactive objects.
  EXPECT_EQ(a1a->GetComponentInParent<TestRecorder>(true), a1a->GetComponent<TestRecorder>());
  EXPECT_EQ(at("Root/A/A2")->GetComponentInParent<TestStagesStandIn>()->gameObject().name(), "A2");
  GameObject* tip = world.Create("Tip", &at("Root/A/A2")->transform());
  // Tip has no component, so the search climbs and stops at A2, the nearest owner, before reaching
  // A or Root.
  EXPECT_EQ(tip->GetComponentInParent<TestRecorder>()->gameObject().name(), "A2");
  GameObject* plain = world.Create("Plain", &world.Find("Root/B")->transform());
  // B has no recorder, so the climb goes past it to Root.
  EXPECT_EQ(plain->GetComponentInParent<TestRecorder>(true)->gameObject().name(), "Root");
  EXPECT_EQ(world.Create("Alone")->GetComponentInParent<TestRecorder>(), nullptr);
}

TEST_F(Lookups, ObjectsOfTypeInSceneOrder) {
  EXPECT_EQ(OwnersOf(world.scene().FindObjectsOfType<TestRecorder>()), (Names{"Root", "A", "A2", "A2", "C"}));
  EXPECT_EQ(world.scene().FindObjectOfType<TestStagesStandIn>()->gameObject().name(), "A2");
  // The five found above plus A1, A1a and B1.
  EXPECT_EQ(world.scene().FindObjectsOfType<TestRecorder>(true).size(), 8u);
}

}  // namespace
}  // namespace nw::test
