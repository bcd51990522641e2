// Scene-bound call lists: order, arguments, GameObject.SetActive and missing targets.
#include <gtest/gtest.h>

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using Names = std::vector<std::string>;

// Loads a scene whose Button carries ten calls, then keeps pointers to that call list and to the
// lamp's recorder. Button stands first in the file, so every entry names a target that is declared
// after it.
class CallLists : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    std::string error;
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [
      { "name": "Button", "components": [ { "component": "TestRecorder", "calls": [
          { "target": "Room/Lamp", "component": "TestRecorder", "op": "Ping" },
          { "target": "Gone", "component": "TestRecorder", "op": "Ping" },
          { "target": "Room/Lamp", "component": "TestRecorder", "op": "SetCount", "arg": 3 },
          { "target": "Room/Lamp", "component": "TestRecorder", "op": "SetSpeed", "arg": 2.5 },
          { "target": "Room/Lamp", "component": "TestRecorder", "op": "SetLabel", "arg": "on" },
          { "target": "Room/Lamp", "component": "TestRecorder", "op": "SetFlag", "arg": true },
          { "target": "Room/Lamp", "component": "TestRecorder", "op": "SetTarget", "arg": { "object": "Room" } },
          { "target": "Room/Curtain", "component": "GameObject", "op": "SetActive", "arg": false },
          { "target": "Room/Shelf", "component": "GameObject", "op": "SetActive", "arg": true },
          { "target": "Room", "component": "TestRecorder", "op": "Ping" }
      ] } ] },
      { "name": "Gone", "components": [ { "component": "TestRecorder" } ] },
      { "name": "Room", "components": [ { "component": "TestRecorder" } ], "children": [
          { "name": "Lamp", "components": [ { "component": "TestRecorder" } ] },
          { "name": "Curtain" },
          { "name": "Shelf", "active": false } ] }
    ] })", &error)) << error;
    world.Step();
    // Both are plain pointers into components the scene owns, so they are good only while Button
    // and Lamp keep their recorders.
    calls = &world.Find("Button")->GetComponent<TestRecorder>()->calls;
    lamp = world.Find("Room/Lamp")->GetComponent<TestRecorder>();
  }
  TestWorld world;
  CallList* calls = nullptr;
  TestRecorder* lamp = nullptr;
};

TEST_F(CallLists, EntriesRunInOrderWithEachKindOfArgument) {
  // Loading the scene and running a frame write lifecycle lines as well; without this the exact
  // comparison below would see them.
  Journal().clear();
  calls->Invoke();
  // Only the Ping entries leave a line here. The setters and the SetActive calls show in the state
  // checked next.
  EXPECT_EQ(Journal(), (Names{"Lamp.Ping", "Gone.Ping", "Room.Ping"}));
  EXPECT_EQ(lamp->count, 3);
  EXPECT_FLOAT_EQ(lamp->speed, 2.5f);
  EXPECT_EQ(lamp->label, "on");
  EXPECT_TRUE(lamp->flag);
  EXPECT_EQ(lamp->target.get(), world.Find("Room"));
  EXPECT_FALSE(world.Find("Room/Curtain")->activeSelf());
  EXPECT_TRUE(world.Find("Room/Shelf")->activeSelf());
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(CallLists, AMissingTargetLogsOneLineAndTheRestStillRun) {
  // Destroy takes effect at the end of a frame, so the Step after it is needed before the entry's
  // target reads as missing.
  world.scene().Destroy(world.Find("Gone"));
  world.Step();
  Journal().clear();
  world.log().Clear();
  calls->Invoke();
  EXPECT_EQ(Journal(), (Names{"Lamp.Ping", "Room.Ping"}));
  EXPECT_EQ(lamp->count, 3);
  ASSERT_EQ(world.log().entries().size(), 1u);
  EXPECT_NE(world.log().entries()[0].text.find("'Gone'"), std::string::npos) << world.log().entries()[0].text;

  // A target that lost its component, or an argument of the wrong kind: one line each.
  world.log().Clear();
  // After the next Step this pointer dangles, and the test does not touch it again. The Lamp
  // object itself stays; only its recorder goes.
  world.scene().Destroy(lamp);
  world.Step();
  // The copy of the last entry keeps Room and its TestRecorder as a valid target, so the text
  // argument given to SetCount is the only thing wrong with it.
  calls->entries.push_back(calls->entries.back());
  calls->entries.back().op = "SetCount";
  calls->entries.back().arg = std::string("three");
  Journal().clear();
  calls->Invoke();
  EXPECT_EQ(Journal(), (Names{"Room.Ping"}));
  // Gone, six entries on the lamp that has no TestRecorder now, then the bad argument.
  EXPECT_EQ(world.log().entries().size(), 8u);
}

TEST_F(CallLists, AWholeNumberServesARealParameter) {
  // The entry that stays is the lamp's Ping; it supplies the target and component, and only the
  // operation and argument change.
  calls->entries.resize(1);
  calls->entries[0].op = "SetSpeed";
  calls->entries[0].arg = 4;  // a whole number for a real parameter
  calls->Invoke();
  EXPECT_FLOAT_EQ(lamp->speed, 4.0f);

}

}  // namespace
}  // namespace nw::test
