// Scene documents: nested objects, prefabs and their overrides, references by path, and the
// refusal of any document with an error.
#include <gtest/gtest.h>

#include "tests/support/Expect.h"

#include "engine/core/Layers.h"
#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using Names = std::vector<std::string>;

// Every test starts from a new TestWorld, since gtest builds a new fixture object for each one.
// The journal is reached through a free function and is not part of that object, so SetUp empties
// it; entries left by an earlier test would break the exact journal comparisons below.
class SceneFiles : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    // In the prefab's text, every path starts at the prefab's root, not at the object that holds
    // the component. That is why Leaf's own recorder writes "Leaf/Knob" and not "Knob", and why
    // "." on the root's recorder means the root itself. The tests below check both readings.
    auto& scenes = world.engine().scenes();
    // A door prefab: references inside it start below its root.
    scenes.RegisterPrefab("TestDoor", R"({
      "name": "Door", "tag": "Interactable", "position": [0, 0, 1],
      "components": [ { "component": "TestRecorder", "count": 1, "label": "door",
                        "target": "Leaf", "partner": "." } ],
      "children": [
        { "name": "Leaf", "position": [0.5, 0, 0],
          "components": [ { "component": "TestRecorder", "label": "leaf", "target": "Leaf/Knob" } ],
          "children": [ { "name": "Knob" } ] },
        { "name": "Frame" } ] })");
  }
  TestWorld world;
};

// The document uses each way of writing a value that the test then reads back: a layer by name and
// by number, a tag, an inactive child, and fields of type int, float, bool, string, list and
// vector.
TEST_F(SceneFiles, NestedObjectsWithTransformsTagsLayersAndFieldValues) {
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({
    // comments are allowed, of both kinds
    "objects": [
      { "name": "House", "position": [10, 0, 0], "rotation": [0, 90, 0], /* yaw 90 faces +X */
        "children": [
          { "name": "Kitchen", "position": [0, 0, 2], "tag": "Room", "layer": "Ignore Raycast",
            "components": [ { "component": "TestRecorder", "count": 4, "speed": 2.5, "flag": true,
                              "label": "warm", "numbers": [3, 1, 2], "offset": [1, 2, 3] } ] },
          { "name": "Hall", "active": false, "layer": 12, "scale": [2, 2, 2] } ] }
    ] })", &error)) << error;
  GameObject* kitchen = world.Find("House/Kitchen");
  ASSERT_NE(kitchen, nullptr);
  // The expected position needs the parent's rotation as well as its offset. House stands at x =
  // 10 and is turned 90 degrees, so the kitchen's local +Z becomes world +X: 10 + 2 = 12. Without
  // the rotation it would be (10, 0, 2).
  ExpectVec(kitchen->transform().position(), {12, 0, 0});
  EXPECT_EQ(kitchen->tag(), "Room");
  EXPECT_EQ(kitchen->layer(), layers::kIgnoreRaycast);
  auto* r = kitchen->GetComponent<TestRecorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count, 4);
  EXPECT_FLOAT_EQ(r->speed, 2.5f);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->label, "warm");
  // The list is deliberately out of order, so a loader that sorted the numbers or dropped one
  // would fail here.
  EXPECT_EQ(r->numbers, (std::vector<int>{3, 1, 2}));
  ExpectVec(r->offset, {1, 2, 3});
  // Hall is inactive, and this lookup must still find it.
  GameObject* hall = world.Find("House/Hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_FALSE(hall->activeSelf());
  EXPECT_EQ(hall->layer(), 12);
  // House gives no scale, so Hall's world scale equals the one written on Hall.
  ExpectVec(hall->transform().lossyScale(), {2, 2, 2});
  // No scene name was passed to LoadScene above, so the scene goes by the helper's default,
  // "Test".
  EXPECT_EQ(world.engine().scenes().activeSceneName(), "Test");
  // The Awake of the kitchen already saw its values.
  EXPECT_EQ(Journal(), (Names{"Kitchen.Awake", "Kitchen.OnEnable"}));
}

// Door_1 changes nothing but the name and serves as the control: whatever Door_2 overrides must
// leave Door_1 with the prefab's values.
TEST_F(SceneFiles, PrefabInstancesOverrideFieldsComponentsAndChildren) {
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [
    { "prefab": "TestDoor", "name": "Door_1" },
    { "prefab": "TestDoor", "name": "Door_2", "position": [5, 0, 0],
      "components": [ { "component": "TestRecorder", "count": 9 },
                      { "component": "TestScript", "value": 3 } ],
      "children": [ { "name": "Leaf", "components": [ { "component": "TestRecorder", "label": "red" } ] },
                    { "name": "Sign", "new": true, "tag": "Note" } ] }
  ] })", &error)) << error;
  GameObject* d1 = world.Find("Door_1");
  GameObject* d2 = world.Find("Door_2");
  ASSERT_TRUE(d1 && d2);
  auto* r1 = d1->GetComponent<TestRecorder>();
  auto* r2 = d2->GetComponent<TestRecorder>();
  EXPECT_EQ(r1->count, 1);
  EXPECT_EQ(r2->count, 9);
  EXPECT_EQ(r2->label, "door") << "fields the instance does not list keep the prefab's values";
  EXPECT_EQ(d2->tag(), "Interactable");
  ExpectVec(d1->transform().position(), {0, 0, 1});
  // An instance's position replaces the prefab's and is not added to it: adding (5, 0, 0) to the
  // prefab's (0, 0, 1) would give (5, 0, 1).
  ExpectVec(d2->transform().position(), {5, 0, 0});
  ASSERT_NE(d2->GetComponent<TestScript>(), nullptr);
  EXPECT_EQ(d2->GetComponent<TestScript>()->value, 3);
  // The listed TestRecorder is merged into the one from the prefab and only TestScript is added,
  // which makes two. A loader that appended every listed component would end up with three.
  EXPECT_EQ(d2->components().size(), 2u);
  EXPECT_EQ(d1->GetComponent<TestScript>(), nullptr);

  // Children matched by name are overridden, new ones are added after the prefab's.
  ASSERT_EQ(d2->transform().childCount(), 3);
  // The order is fixed: Leaf and Frame keep their places from the prefab, although the instance
  // mentions only Leaf, and Sign, marked "new", comes last.
  EXPECT_EQ(d2->transform().GetChild(0)->gameObject().name(), "Leaf");
  EXPECT_EQ(d2->transform().GetChild(1)->gameObject().name(), "Frame");
  EXPECT_EQ(d2->transform().GetChild(2)->gameObject().tag(), "Note");
  GameObject* leaf2 = world.Find("Door_2/Leaf");
  EXPECT_EQ(leaf2->GetComponent<TestRecorder>()->label, "red");
  // One recorder, not two, shows that the override reached the existing component of the matched
  // child and did not add another beside it.
  EXPECT_EQ(leaf2->GetComponents<TestRecorder>().size(), 1u);
  EXPECT_EQ(world.Find("Door_1/Leaf")->GetComponent<TestRecorder>()->label, "leaf");

  // References inside each instance point into that instance.
  EXPECT_EQ(r1->target.get(), world.Find("Door_1/Leaf"));
  EXPECT_EQ(r2->target.get(), leaf2);
  // The partner field refers to a component, so "." first finds the root object and then takes the
  // TestRecorder on it, which here is the very recorder that holds the field.
  EXPECT_EQ(r1->partner.get(), r1);
  EXPECT_EQ(r2->partner.get(), r2);
  // The instance overrode only the label of this recorder. Its target still comes from the prefab,
  // and "Leaf/Knob" is read from Door_2, the root of this instance.
  EXPECT_EQ(leaf2->GetComponent<TestRecorder>()->target.get(), world.Find("Door_2/Leaf/Knob"));
}

TEST_F(SceneFiles, ReferencesByPathToObjectsAndComponentsAcrossTheScene) {
  std::string error;
  // Switch comes first and points to objects written after it, inside a prefab instance. This can
  // work only if paths are resolved once all the objects of the document exist.
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [
    { "name": "Switch", "components": [ { "component": "TestRecorder",
        "target": "House/Kitchen/Door_3", "partner": "House/Kitchen/Door_3/Leaf" } ] },
    { "name": "House", "children": [ { "name": "Kitchen", "children": [
        { "prefab": "TestDoor", "name": "Door_3" } ] } ] },
    { "name": "Back", "components": [ { "component": "TestRecorder", "target": "Switch",
                                        "partner": null } ] }
  ] })", &error)) << error;
  auto* sw = world.Find("Switch")->GetComponent<TestRecorder>();
  EXPECT_EQ(sw->target.get(), world.Find("House/Kitchen/Door_3"));
  // The path names an object, but the field needs a component, so the reference must land on
  // Leaf's TestRecorder.
  EXPECT_EQ(sw->partner.get(), world.Find("House/Kitchen/Door_3/Leaf")->GetComponent<TestRecorder>());
  auto* back = world.Find("Back")->GetComponent<TestRecorder>();
  EXPECT_EQ(back->target.get(), world.Find("Switch"));
  // An explicit null is a valid value and gives an empty reference, not an error.
  EXPECT_FALSE(back->partner);
}

TEST_F(SceneFiles, OverridesInASceneUseScenePathsAndNestedPrefabsKeepTheirOwnScope) {
  // TestHouse nests a TestDoor under a new name and has its own paths: Bell's "FrontDoor/Leaf"
  // starts at the house root. The root carries a recorder so that Bell's partner "." has something
  // to find.
  world.engine().scenes().RegisterPrefab("TestHouse", R"({ "name": "House", "children": [
      { "prefab": "TestDoor", "name": "FrontDoor" },
      { "name": "Bell", "components": [ { "component": "TestRecorder", "target": "FrontDoor/Leaf",
                                          "partner": "." } ] } ],
      "components": [ { "component": "TestRecorder" } ] })");
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [
    { "name": "Garden" },
    { "prefab": "TestHouse", "name": "Villa",
      "children": [ { "name": "Bell", "components": [ { "component": "TestRecorder", "target": "Garden" } ] } ] }
  ] })", &error)) << error;
  auto* door = world.Find("Villa/FrontDoor")->GetComponent<TestRecorder>();
  // The door's target was written as "Leaf" inside TestDoor, so it is looked up from FrontDoor.
  // Read from Villa it would find nothing, because Villa has no direct child of that name.
  EXPECT_EQ(door->target.get(), world.Find("Villa/FrontDoor/Leaf")) << "the inner prefab's own scope";
  EXPECT_EQ(door->partner.get(), door);
  auto* bell = world.Find("Villa/Bell")->GetComponent<TestRecorder>();
  EXPECT_EQ(bell->target.get(), world.Find("Garden")) << "an override written in the scene uses scene paths";
  // Scope belongs to each field, not to the component. The scene rewrote only Bell's target, so
  // its partner still has the "." written in TestHouse, and that means the house root, now called
  // Villa.
  EXPECT_EQ(bell->partner.get(), world.Find("Villa")->GetComponent<TestRecorder>());
}

// A prefab whose root is itself an instance of another prefab gets that prefab's body first, then
// its own overrides; the scene's instance overrides both.
TEST_F(SceneFiles, APrefabMadeFromAPrefabKeepsTheInnerOnesBody) {
  world.engine().scenes().RegisterPrefab("TestRedDoor", R"({ "prefab": "TestDoor", "name": "RedDoor", "tag": "Red",
      "children": [ { "name": "Leaf", "layer": "Water" } ] })");
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "prefab": "TestRedDoor", "position": [2, 0, 0] } ] })", &error))
      << error;
  // The scene gives the instance no name, so it is found under the one from TestRedDoor, which
  // itself replaced "Door".
  GameObject* door = world.Find("RedDoor");
  ASSERT_NE(door, nullptr);
  // The tag passes through two layers: TestDoor says "Interactable", TestRedDoor changes it to
  // "Red", and the scene leaves it alone.
  EXPECT_EQ(door->tag(), "Red");
  ASSERT_NE(door->GetComponent<TestRecorder>(), nullptr) << "the inner prefab's components";
  // Both prefabs describe the same root object, so the path "Leaf" from TestDoor still resolves,
  // now below RedDoor.
  EXPECT_EQ(door->GetComponent<TestRecorder>()->target.get(), world.Find("RedDoor/Leaf"));
  EXPECT_EQ(world.Find("RedDoor/Leaf")->layer(), layers::NameToLayer("Water"));
  // TestRedDoor gives no position, so the scene's x of 2 overrides TestDoor's 0.
  EXPECT_FLOAT_EQ(door->transform().position().x, 2);
  // A prefab built on itself, through another, is still refused.
  world.engine().scenes().RegisterPrefab("TestLoopC", R"({ "prefab": "TestLoopD" })");
  world.engine().scenes().RegisterPrefab("TestLoopD", R"({ "prefab": "TestLoopC" })");
  // Here the cycle runs through the roots of the prefabs, where the next test but one and
  // TestLoopA and TestLoopB run it through children.
  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "prefab": "TestLoopC" } ] })", &error, "Bad"));
  EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
}

// One row of the table in the test below: a label for the failure trace, a document with a single
// kind of mistake, and the error it must give.
struct BadDocument {
  const char* what;
  const char* json;
  // Null means that the exact text is not pinned down; the loop then checks only how the message
  // begins and that it is one line.
  const char* message;  // the whole message
};

// A good scene is loaded first, and each bad document is then tried against it twice: directly,
// where the error comes back through the pointer, and by name at the end of a frame, where it goes
// to the log.
TEST_F(SceneFiles, ADocumentWithAnyErrorIsRefusedWholeWithOneMessage) {
  world.engine().scenes().RegisterPrefab("TestLoopA", R"({ "name": "A", "children": [ { "prefab": "TestLoopB" } ] })");
  world.engine().scenes().RegisterPrefab("TestLoopB", R"({ "name": "B", "children": [ { "prefab": "TestLoopA" } ] })");
  const BadDocument cases[] = {
      {"unknown component",
       R"({ "objects": [ { "name": "House", "children": [ { "name": "Door",
            "components": [ { "component": "TestNoSuchThing" } ] } ] } ] })",
       "Bad.json: House/Door: unknown component type 'TestNoSuchThing'"},
      {"unknown field",
       R"({ "objects": [ { "name": "House", "children": [ { "name": "Door",
            "components": [ { "component": "TestRecorder", "cuont": 1 } ] } ] } ] })",
       "Bad.json: House/Door: TestRecorder.cuont: unknown field; did you mean 'count'? (fields: calls, count, flag, "
       "label, numbers, offset, partner, quiet, speed, target)"},
      {"wrong value type",
       R"({ "objects": [ { "name": "House", "children": [ { "name": "Door",
            "components": [ { "component": "TestRecorder", "count": "three" } ] } ] } ] })",
       "Bad.json: House/Door: TestRecorder.count: expected a whole number"},
      {"wrong item in a list",
       R"({ "objects": [ { "name": "Door",
            "components": [ { "component": "TestRecorder", "numbers": [1, true] } ] } ] })",
       "Bad.json: Door: TestRecorder.numbers: item 1: expected a whole number"},
      {"bad object reference",
       R"({ "objects": [ { "name": "House", "children": [ { "name": "Door",
            "components": [ { "component": "TestRecorder", "target": "House/Nowhere" } ] } ] } ] })",
       "Bad.json: House/Door: TestRecorder.target: no object at 'House/Nowhere'"},
      {"reference to an object without the component",
       R"({ "objects": [ { "name": "Plain" }, { "name": "Door",
            "components": [ { "component": "TestRecorder", "partner": "Plain" } ] } ] })",
       "Bad.json: Door: TestRecorder.partner: object 'Plain' has no TestRecorder"},
      {"unknown key", R"({ "objects": [ { "name": "House", "colour": "red" } ] })",
       "Bad.json: House: unknown key 'colour' (keys: active, children, components, layer, name, new, position, prefab, rotation, scale, tag)"},
      {"unknown top-level key", R"({ "objects": [], "lights": [] })", "Bad.json: unknown key 'lights' (keys: objects)"},
      {"bad position", R"({ "objects": [ { "name": "House", "position": [1, 2] } ] })",
       "Bad.json: House: position: expected a list of 3 numbers"},
      {"unknown prefab", R"({ "objects": [ { "prefab": "TestNoSuchPrefab" } ] })", nullptr},
      {"prefab cycle", R"({ "objects": [ { "name": "Start", "prefab": "TestLoopA" } ] })", nullptr},
      {"bad call list",
       R"({ "objects": [ { "name": "Door", "components": [ { "component": "TestRecorder",
            "calls": [ { "target": "Door", "component": "TestRecorder", "op": "Fly" } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: TestRecorder has no operation 'Fly' (operations: Ping, SetCount, "
       "SetFlag, SetLabel, SetSpeed, SetTarget)"},
      {"not JSON", R"({ "objects": [ { "name": "Door", } ] )", nullptr},
  };

  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Standing",
      "components": [ { "component": "TestRecorder" } ] } ] })", nullptr, "Good"));
  world.Step();
  // This is a Ref because the loop asks it whether the object still stands. A raw pointer would
  // stay non-null even after the object was destroyed.
  Ref<GameObject> standing = world.Find("Standing");
  for (const BadDocument& c : cases) {
    SCOPED_TRACE(c.what);
    // The second half of each round leaves a log line and an update in the journal. Both must be
    // emptied here, or the next round's checks for an empty journal and a single log entry would
    // fail.
    Journal().clear();
    world.log().Clear();
    std::string error;
    EXPECT_FALSE(world.LoadScene(c.json, &error, "Bad"));
    if (c.message) {
      EXPECT_EQ(error, c.message);
    } else {
      // Calling rfind with position 0 tests for a prefix. The message may start with the
      // document's name or, for a cycle, with the name of the prefab in which it was found.
      EXPECT_EQ(error.rfind("Bad.json: ", 0) == 0 || error.rfind("TestLoop", 0) == 0, true) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Nothing of the refused document exists and nothing ran; the scene that stood stays.
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(standing);
    // Only Standing counts. Objects built before the error was met would raise this number.
    EXPECT_EQ(world.scene().objects().size(), 1u);
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "Good");

    // Loaded at the end of a frame, the refusal is one log line.
    world.engine().scenes().LoadScene("Bad");
    world.Step();
    // The log was last cleared before the direct load, so this count covers both attempts: the
    // direct refusal must add no entry of its own.
    EXPECT_EQ(world.log().entries().size(), 1u);
    EXPECT_TRUE(standing);
    // The journal was empty before this frame, so one update means that the standing scene ran its
    // frame as usual despite the refusal.
    EXPECT_EQ(JournalCount("Standing.Update"), 1);
  }
}

// The smallest cycle is a prefab that lists itself as a child. The message must name the prefab,
// whichever place it reports.
TEST_F(SceneFiles, PrefabCycleAndUnknownPrefabNameThePrefab) {
  world.engine().scenes().RegisterPrefab("TestSelf", R"({ "name": "S", "children": [ { "prefab": "TestSelf" } ] })");
  std::string error;
  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "prefab": "TestSelf" } ] })", &error, "Bad"));
  EXPECT_NE(error.find("TestSelf"), std::string::npos) << error;
  EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "name": "X", "prefab": "TestMissing" } ] })", &error, "Bad"));
  // For a missing prefab, the message starts with the path of the object that asked for it, as it
  // does for other errors on an object.
  EXPECT_EQ(error.rfind("Bad.json: X: ", 0), 0u) << error;
  EXPECT_NE(error.find("TestMissing"), std::string::npos) << error;
}

}  // namespace
}  // namespace nw::test
