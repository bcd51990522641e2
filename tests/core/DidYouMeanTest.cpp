// A misspelt name in a scene file is refused with the name it was probably meant to be, and with
// the valid names when there are few: components, fields, keys, operations, meshes, materials,
// sounds, layers and named choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Suggest.h"
#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// A missing, extra or replaced letter costs one edit, and so does swapping two neighbours. For
// objDrawer and objDoor the start and the last r agree, which leaves "rawe" to become "oo": two
// replacements and two removals, 4 in all. Against an empty name the distance is the length of the
// other.
TEST(DidYouMean, EditDistanceCountsSlipsOfTheKeyboard) {
  struct Case {
    const char* a;
    const char* b;
    size_t edits;
  } cases[] = {
      {"objDoor", "objDoor", 0}, {"objdoor", "objDoor", 0},  // letter case alone is no edit
      {"objDor", "objDoor", 1},  {"obDjoor", "objDoor", 1},  // a missing letter; two swapped
      {"objDrawer", "objDoor", 4}, {"", "Box", 3}, {"Box", "", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(EditDistance(c.a, c.b), c.edits) << c.a << " / " << c.b;
}

// An empty result means there is nothing to suggest. Rotation is at distance 0 from rotation, as
// case costs nothing, but it is not spelt the same and so is still corrected; only an exact match
// counts as valid already. In the tie at the end, door_2 is one replacement away from both names.
TEST(DidYouMean, SuggestsOnlyANameCloseEnough) {
  const std::vector<std::string> valid = {"position", "rotation", "scale", "components", "children"};
  struct Case {
    const char* typed;
    const char* suggested;
  } cases[] = {
      {"postion", "position"}, {"Rotation", "rotation"}, {"scael", "scale"},
      {"componets", "components"},
      {"colour", ""},       // nothing like it
      {"position", ""},     // valid already: not a suggestion
      {"p", ""},            // too short to guess from
  };
  for (const auto& c : cases) EXPECT_EQ(ClosestName(c.typed, valid), c.suggested) << c.typed;
  // Of equally close names the first in alphabetical order, whatever order they came in.
  EXPECT_EQ(ClosestName("door_2", {"door_3", "door_1"}), "door_1");
}

// DidYouMean builds the tail of an error message from two optional parts: a suggestion when some
// name is close, and the list of valid names when there are at most twelve. The kind of name is
// passed in the singular and gets its plural in the list.
TEST(DidYouMean, ListsTheValidNamesOnlyWhenFew) {
  EXPECT_EQ(DidYouMean("targt", {"target", "op", "component", "arg"}, "key"),
            "; did you mean 'target'? (keys: arg, component, op, target)");
  // Nothing is close to zzz, so the list stands alone and opens with a space instead of a
  // semicolon. Names are sorted and repeats dropped: b, a, b becomes a, b.
  EXPECT_EQ(DidYouMean("zzz", {"b", "a", "b"}, "layer"), " (layers: a, b)");
  std::vector<std::string> many;
  for (char c = 'a'; c <= 'm'; ++c) many.push_back(std::string("name_") + c);  // thirteen
  // name_x is one replacement away from all thirteen names, so the alphabetical rule picks name_a,
  // and the list is left out for its length.
  EXPECT_EQ(DidYouMean("name_x", many, "name"), "; did you mean 'name_a'?");
  // Dropping name_m brings the count to the limit, and the same names are now listed.
  many.pop_back();  // twelve are listed
  EXPECT_NE(DidYouMean("zzz", many, "name").find("(names: name_a, "), std::string::npos);
  // With no valid names the tail is empty, without so much as a pair of brackets.
  EXPECT_EQ(DidYouMean("zzzzzzzz", {}, "name"), "");
}

// Each case is a whole scene with one slip in it, sent through the real loader, so it checks both
// that the scene is refused and that the message points to the place. The expected names, such as
// objDoor, House_Plaster and door_slam, have to be known to the engine in this test; renaming one
// breaks its case.
TEST(DidYouMean, EveryKindOfMisspeltNameInASceneFileSaysWhatItMeant) {
  struct Case {
    const char* what;
    const char* json;
    // Several of these stop partway through the list of names, so a new name that sorts after the
    // ones shown does no harm. One that sorts among them, such as a field between calls and count,
    // means changing the text here.
    const char* says;  // a part of the message
  } cases[] = {
      {"component type", R"({ "objects": [ { "name": "A", "components": [ { "component": "TestRecordr" } ] } ] })",
       "A: unknown component type 'TestRecordr'; did you mean 'TestRecorder'?"},
      {"game component type", R"({ "objects": [ { "name": "A", "components": [ { "component": "objDor" } ] } ] })",
       "unknown component type 'objDor'; did you mean 'objDoor'?"},
      {"field", R"({ "objects": [ { "name": "A", "components": [ { "component": "TestRecorder", "lable": "x" } ] } ] })",
       "TestRecorder.lable: unknown field; did you mean 'label'? (fields: calls, count, "},
      {"object key", R"({ "objects": [ { "name": "A", "postion": [0, 0, 0] } ] })",
       "A: unknown key 'postion'; did you mean 'position'? (keys: active, children, "},
      {"layer", R"({ "objects": [ { "name": "A", "layer": "Enemis" } ] })",
       "A: layer: expected a layer name or a number from 0 to 31; did you mean 'Enemies'? (layers: "},
      {"call list key",
       R"({ "objects": [ { "name": "A", "components": [ { "component": "TestRecorder",
            "calls": [ { "targt": "A", "component": "TestRecorder", "op": "Ping" } ] } ] } ] })",
       "call 0: unknown key 'targt'; did you mean 'target'? (keys: arg, component, op, target)"},
      {"call list component",
       R"({ "objects": [ { "name": "A", "components": [ { "component": "TestRecorder",
            "calls": [ { "target": "A", "component": "TestRecordr", "op": "Ping" } ] } ] } ] })",
       "call 0: unknown component type 'TestRecordr'; did you mean 'TestRecorder'?"},
      {"operation",
       R"({ "objects": [ { "name": "A", "components": [ { "component": "TestRecorder",
            "calls": [ { "target": "A", "component": "TestRecorder", "op": "SetCuont", "arg": 1 } ] } ] } ] })",
       "call 0: TestRecorder has no operation 'SetCuont'; did you mean 'SetCount'? (operations: Ping, SetCount, "},
      {"object operation",
       R"({ "objects": [ { "name": "A", "components": [ { "component": "TestRecorder",
            "calls": [ { "target": "A", "component": "GameObject", "op": "setActive", "arg": true } ] } ] } ] })",
       "GameObject has no operation 'setActive'; did you mean 'SetActive'? (operations: SetActive)"},
      {"mesh", R"({ "objects": [ { "name": "A", "components": [ { "component": "MeshFilter", "mesh": "Cylindre" } ] } ] })",
       "MeshFilter.mesh: no mesh named 'Cylindre'; did you mean 'Cylinder'?"},
      {"material",
       R"({ "objects": [ { "name": "A", "components": [ { "component": "MeshRenderer", "materials": ["House_Plastr"] } ] } ] })",
       "no material 'House_Plastr'; did you mean 'House_Plaster'?"},
      {"sound",
       R"({ "objects": [ { "name": "A", "components": [ { "component": "AudioSource", "clip": "door_slamm" } ] } ] })",
       "AudioSource.clip: no sound named 'door_slamm'; did you mean 'door_slam'?"},
      {"named choice", R"({ "objects": [ { "name": "A", "components": [ { "component": "Light", "type": "Spto" } ] } ] })",
       "Light.type: expected one of Spot, Directional, Point; did you mean 'Spot'?"},
  };
  // The setActive case differs from the real name in one capital: case is ignored when measuring
  // closeness, but not when looking a name up.
  for (const auto& c : cases) {
    // A fresh world for each case keeps one refused scene from affecting the next.
    TestWorld world;
    std::string error;
    // A failed expectation does not end the loop, so the remaining cases still run; c.what tells
    // which one failed.
    EXPECT_FALSE(world.LoadScene(c.json, &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace nw::test
