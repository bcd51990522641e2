// Component descriptions: fields and operations reached by name, inheritance, and state dumps.
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// The recorder belongs to the Lamp object in the world; rec is a plain pointer to it and is good
// only while that object lives.
class Reflection : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    rec = world.Create("Lamp")->AddComponent<TestRecorder>();
  }
  TestWorld world;
  TestRecorder* rec = nullptr;
};

TEST_F(Reflection, PlainFieldsAreReadAndWrittenByName) {
  EXPECT_TRUE(SetField(*rec, "count", 5));
  EXPECT_TRUE(SetField(*rec, "label", "dim"));
  EXPECT_TRUE(SetField(*rec, "offset", Json::array({1, 2, 3})));
  EXPECT_EQ(rec->count, 5);
  EXPECT_EQ(rec->label, "dim");
  EXPECT_EQ(*GetField(*rec, "count"), 5);
  EXPECT_EQ(*GetField(*rec, "offset"), Json::array({1.0, 2.0, 3.0}));

  // A value that does not fit, or a field that does not exist, changes nothing.
  EXPECT_FALSE(SetField(*rec, "count", "many"));
  // A fraction is refused, not rounded, while 4.0 below is accepted because nothing is lost.
  EXPECT_FALSE(SetField(*rec, "count", 2.5));
  // A true/false field takes no number, although an operation's true/false parameter does, as the
  // next test shows.
  EXPECT_FALSE(SetField(*rec, "flag", 1));
  EXPECT_FALSE(SetField(*rec, "brightness", 1));
  // Still the 5 written at the start: the refused writes left no trace.
  EXPECT_EQ(rec->count, 5);
  EXPECT_FALSE(rec->flag);
  EXPECT_FALSE(GetField(*rec, "brightness").has_value());
  EXPECT_TRUE(SetField(*rec, "count", 4.0)) << "a whole number written as 4.0 is still whole";
  EXPECT_EQ(rec->count, 4);
}

TEST_F(Reflection, OperationsAreInvokedByNameWithTheirArgument) {
  EXPECT_TRUE(Invoke(*rec, "Ping"));
  EXPECT_TRUE(Invoke(*rec, "SetCount", 7));
  EXPECT_TRUE(Invoke(*rec, "SetFlag", 1)) << "a whole number serves a true/false parameter";
  // Text is not parsed into a number, nor a number turned into text, even where it could be.
  EXPECT_FALSE(Invoke(*rec, "SetCount", std::string("7")));
  EXPECT_FALSE(Invoke(*rec, "SetLabel", 7));
  EXPECT_FALSE(Invoke(*rec, "Explode"));
  EXPECT_EQ(rec->count, 7);
  EXPECT_TRUE(rec->flag);
  EXPECT_EQ(JournalCount("Lamp.Ping"), 1);

  // SendMessage reaches every component with the operation.
  world.Find("Lamp")->AddComponent<TestStagesStandIn>();
  world.Find("Lamp")->SendMessage("Ping");
  // One from the direct call above, and one from each of the two components now on Lamp. Both
  // write under the object's name, so they share a count.
  EXPECT_EQ(JournalCount("Lamp.Ping"), 3);
}

TEST_F(Reflection, DerivedTypesTakeOverFieldsOperationsAndOrder) {
  const TypeInfo* stages = TypeRegistry::Instance().Find("TestStagesStandIn");
  ASSERT_NE(stages, nullptr);
  EXPECT_EQ(stages->executionOrder, -200);
  // The field and the operation are declared on TestRecorder and found through the derived type's
  // description.
  EXPECT_NE(stages->FindField("partner"), nullptr);
  EXPECT_NE(stages->FindOp("SetCount"), nullptr);
  // The derived type's order of -200 is its own; the base keeps 0.
  EXPECT_EQ(TypeOf<TestRecorder>().executionOrder, 0);
  // The hooks of a type are bits in one mask, tested here for one that is set and one that is not.
  EXPECT_TRUE(TypeOf<TestRecorder>().hooks & hooks::kLateUpdate);
  EXPECT_FALSE(TypeOf<TestScript>().hooks & hooks::kApplicationQuit);

  Component* added = world.Find("Lamp")->AddComponent("TestBootstrapStandIn");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->typeName(), "TestBootstrapStandIn");
  // An unknown type name gives null, so callers that add by name must check the result.
  EXPECT_EQ(world.Find("Lamp")->AddComponent("TestNoSuchType"), nullptr);
}

TEST_F(Reflection, DumpShowsEveryFieldWithReferencesAsPaths) {
  GameObject* house = world.Create("House");
  GameObject* door = world.Create("Door", &house->transform());
  rec->target = door;
  rec->numbers = {4, 5};
  const Json dump = SceneLoader::DumpObject(rec->gameObject());
  EXPECT_EQ(dump["name"], "Lamp");
  // One entry, the recorder: the transform is not listed among the components.
  ASSERT_EQ(dump["components"].size(), 1u);
  const Json& c = dump["components"][0];
  EXPECT_EQ(c["component"], "TestRecorder");
  EXPECT_EQ(c["target"], "House/Door");
  // An empty reference is still written out, as null, so a reader of the dump can tell it from a
  // field that does not exist.
  EXPECT_EQ(c["partner"], nullptr);
  EXPECT_EQ(c["numbers"], Json::array({4, 5}));
  const Json scene = SceneLoader::DumpScene(world.scene());
  // The top level lists just the roots, Lamp and House; Door appears inside its parent's children.
  EXPECT_EQ(scene["objects"].size(), 2u);
  EXPECT_EQ(scene["objects"][1]["children"][0]["name"], "Door");
}

}  // namespace
}  // namespace nw::test
