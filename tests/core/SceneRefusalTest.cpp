// Scene files that would crash, hang or poison the game are refused whole with one located
// message: numbers out of range, deep nesting, transforms outside the world, prefab bombs,
// duplicate keys, misspelt child overrides, call lists that cannot run, control characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// The whole of `close` is repeated after `inner`, not mirrored, so each open/close pair must
// balance by itself. Nested("[", "]", 3, "") gives "[[[]]]", and a depth of 0 gives just `inner`.
std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += open;
  out += inner;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

struct Case {
  std::string what;
  std::string json;
  std::string message;  // the whole message
};

// gtest makes a fresh fixture object for each test, so the world starts anew, but the journal is a
// static that outlives it. SetUp therefore empties the journal, then registers the prefabs that
// the documents refer to by name.
class SceneRefusal : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    auto& scenes = world.engine().scenes();
    scenes.RegisterPrefab("TestSlider", R"({ "name": "Slider", "children": [ { "name": "Slide" }, { "name": "Knob" } ] })");
    scenes.RegisterPrefab("TestBare", R"({ "name": "Bare" })");
    // Each level holds ten of the one below: level 6 would make over a million objects.
    scenes.RegisterPrefab("TestBomb0", R"({ "name": "B" })");
    // Level 1 expands to 11 objects, level 2 to 111 and level 6 to 1111111, against a limit of
    // 100000. Level 4, with 11111, would still fit, so the case needs at least five levels to trip
    // the limit.
    for (int level = 1; level <= 6; ++level) {
      std::string children;
      for (int i = 0; i < 10; ++i)
        children += std::string(i ? "," : "") + "{ \"prefab\": \"TestBomb" + std::to_string(level - 1) + "\" }";
      scenes.RegisterPrefab("TestBomb" + std::to_string(level), "{ \"name\": \"L" + std::to_string(level) +
                                                                     "\", \"children\": [" + children + "] }");
    }
  }
  TestWorld world;
};

TEST_F(SceneRefusal, EachBadDocumentIsRefusedWholeWithOneLocatedMessage) {
  // Each level opens an object and a list. The outermost pair uses 2 of the 128 levels and 63 more
  // pairs use the other 126, so the brace of the 64th is the first too many. It sits at column 15
  // + 63 * 29 + 1 = 1843, and the message gives the column just after it, 1844.
  const std::string deepChildren =
      "{ \"objects\": [ " + Nested("{ \"name\": \"N\", \"children\": [ ", " ] }", 7600, "") + " ] }";
  // The nesting is inside a component field here. Five levels are open before the value starts at
  // column 92, so the 124th bracket, at column 215, is level 129 and the message says 216.
  const std::string deepValue = "{ \"objects\": [ { \"name\": \"Door\", \"components\": [ { \"component\": "
                                "\"TestRecorder\", \"numbers\": " +
                                Nested("[", "]", 86000, "") + " } ] } ] }";
  // Exactly at the limit: 2 + 63 * 2 = 128 levels. Together with deepChildren this pins the
  // boundary from both sides.
  const std::string fewerObjects = "{ \"objects\": [ " + Nested("{ \"name\": \"N\", \"children\": [ ", " ] }", 63, "") +
                                   " ] }";
  // Faults in the JSON text itself are expected with a line and column. Those found in its meaning
  // carry the object's path instead, then the field and, for call lists, the index of the call.
  // The prefab bomb is located in TestBomb1.json, the prefab being expanded when the limit was
  // hit. Values such as 1e300 and 1e39 fit a double but not a float, which ends near 3.4e38, so
  // they parse and must be caught at the field.
  const Case cases[] = {
      {"a number too large for a double", R"({ "objects": [ { "name": "Door", "position": [0, 1e999, 0] } ] })",
       "Bad.json: line 1, column 56: a number too large to read"},
      {"objects nested thousands deep", deepChildren,
       "Bad.json: line 1, column 1844: nested deeper than 128 lists and objects"},
      {"a value nested thousands deep", deepValue,
       "Bad.json: line 1, column 216: nested deeper than 128 lists and objects"},
      {"a key twice", "{ \"objects\": [ { \"name\": \"Door\",\n  \"position\": [0, 0, 0],\n  \"position\": [1, 0, 0] } ] }",
       "Bad.json: line 3, column 13: key 'position' appears twice in one object"},
      {"a position at 1e308", R"({ "objects": [ { "name": "Box", "position": [1e308, 0, 0] } ] })",
       "Bad.json: Box: position: 1e+308 is outside the world (-10000 to 10000)"},
      {"a position past the world bound", R"({ "objects": [ { "name": "Box", "position": [0, 0, 10000.5] } ] })",
       "Bad.json: Box: position: 10000.5 is outside the world (-10000 to 10000)"},
      {"a huge scale", R"({ "objects": [ { "name": "Box", "scale": [1, 2e7, 1] } ] })",
       "Bad.json: Box: scale: 2e+07 is outside the world (-10000 to 10000)"},
      {"an absurd rotation", R"({ "objects": [ { "name": "Box", "rotation": [0, -1e30, 0] } ] })",
       "Bad.json: Box: rotation: -1e+30 is outside the world (-10000 to 10000)"},
      {"a float field past a float", R"({ "objects": [ { "name": "Door",
            "components": [ { "component": "TestRecorder", "speed": 1e300 } ] } ] })",
       "Bad.json: Door: TestRecorder.speed: the number 1e+300 is too large"},
      {"a whole number past an int", R"({ "objects": [ { "name": "Door",
            "components": [ { "component": "TestRecorder", "count": 99999999999 } ] } ] })",
       "Bad.json: Door: TestRecorder.count: expected a whole number from -2147483648 to 2147483647, found 99999999999"},
      {"a vector item past a float", R"({ "objects": [ { "name": "Door",
            "components": [ { "component": "TestRecorder", "offset": [0, 1e39, 0] } ] } ] })",
       "Bad.json: Door: TestRecorder.offset: the number 1e+39 is too large at 1"},
      {"a prefab bomb", R"({ "objects": [ { "name": "Boom", "prefab": "TestBomb6" } ] })",
       "TestBomb1.json: L6/L5/L4/L3/L2/L1/?: more than 100000 objects (expanding prefabs TestBomb6 > TestBomb5 > "
       "TestBomb4 > TestBomb3 > TestBomb2 > TestBomb1)"},
      {"a misspelt child override", R"({ "objects": [ { "prefab": "TestSlider", "name": "S",
            "children": [ { "name": "Slid", "tag": "Red" } ] } ] })",
       "Bad.json: S/Slid: no child 'Slid' to override in this prefab instance (its children are 'Slide', "
       "'Knob'; a child to add says \"new\": true)"},
      {"a child override on a prefab without children", R"({ "objects": [ { "prefab": "TestBare", "name": "S",
            "children": [ { "name": "Extra" } ] } ] })",
       "Bad.json: S/Extra: no child 'Extra' to override in this prefab instance (it has no children; a child to "
       "add says \"new\": true)"},
      {"an unknown GameObject operation", R"({ "objects": [ { "name": "Door", "components": [ { "component":
            "TestRecorder", "calls": [ { "target": "Door", "component": "GameObject", "op": "SetActiv", "arg": true } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: GameObject has no operation 'SetActiv'; did you mean 'SetActive'? (operations: SetActive)"},
      {"SetActive without its flag", R"({ "objects": [ { "name": "Door", "components": [ { "component":
            "TestRecorder", "calls": [ { "target": "Door", "component": "GameObject", "op": "SetActive" } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: GameObject.SetActive takes true or false, not no argument"},
      {"a text for a whole number", R"({ "objects": [ { "name": "Door", "components": [ { "component":
            "TestRecorder", "calls": [ { "target": "Door", "component": "TestRecorder", "op": "SetCount", "arg": "two" } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: TestRecorder.SetCount takes a whole number, not \"two\""},
      {"a missing whole number", R"({ "objects": [ { "name": "Door", "components": [ { "component":
            "TestRecorder", "calls": [ { "target": "Door", "component": "TestRecorder", "op": "SetCount" } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: TestRecorder.SetCount takes a whole number, not no argument"},
      {"an argument for an operation that takes none", R"({ "objects": [ { "name": "Door", "components": [ {
            "component": "TestRecorder", "calls": [ { "target": "Door", "component": "TestRecorder", "op": "Ping", "arg": 3 } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: TestRecorder.Ping takes no argument, not 3"},
      {"a target without the component", R"({ "objects": [ { "name": "Plain" }, { "name": "Door", "components": [ {
            "component": "TestRecorder", "calls": [ { "target": "Plain", "component": "TestRecorder", "op": "Ping" } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: 'Plain' has no TestRecorder"},
      {"a call without a target", R"({ "objects": [ { "name": "Door", "components": [ {
            "component": "TestRecorder", "calls": [ { "component": "TestRecorder", "op": "Ping" } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: \"target\" must be an object path"},
      {"a number argument past a float", R"({ "objects": [ { "name": "Door", "components": [ { "component":
            "TestRecorder", "calls": [ { "target": "Door", "component": "TestRecorder", "op": "SetSpeed", "arg": 1e300 } ] } ] } ] })",
       "Bad.json: Door: TestRecorder.calls: call 0: \"arg\": the number 1e+300 is too large"},
      {"a name with a newline and an escape code",
       "{ \"objects\": [ { \"name\": \"Evil\\nLoaded!\\u001b[2J\", \"colour\": 1 } ] }",
       "Bad.json: Evil\\x0aLoaded!\\x1b[2J: unknown key 'colour'"
       " (keys: active, children, components, layer, name, new, position, prefab, rotation, scale, tag)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hooks noted in an earlier round would otherwise fail this round's check for an empty
    // journal.
    Journal().clear();
    std::string error;
    EXPECT_FALSE(world.LoadScene(c.json, &error, "Bad"));
    // Equality also pins the lists of keys, operations and children inside the messages. When such
    // a list changes, the expected text has to follow, both here and in the log test below.
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(world.scene().objects().empty()) << "refused whole";
    // Several of the documents hold a TestRecorder, which notes its hooks as it receives them, so
    // an empty journal shows that none ran before the refusal.
    EXPECT_TRUE(Journal().empty());
  }
  // The limits leave room: 63 nested objects and a 10 km position load.
  std::string error;
  EXPECT_TRUE(world.LoadScene(fewerObjects, &error, "Deep")) << error;
  // The bounds are inclusive: exactly -10000 and 10000 load, where 10000.5 in the table does not.
  EXPECT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Far", "position": [-10000, 0, 10000] } ] })", &error, "Far"))
      << error;
}

// A child entry in a prefab instance is an override unless it says new. "Slide" matches a child of
// the prefab and changes its tag, while "Sign" matches none and without the flag would be refused
// as 'Slid' is above.
TEST_F(SceneRefusal, AChildThatSaysNewIsAddedAndTheSliderTakesNumberOperations) {
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "prefab": "TestSlider", "name": "S",
      "children": [ { "name": "Slide", "tag": "Red" }, { "name": "Sign", "new": true } ] } ] })", &error))
      << error;
  EXPECT_EQ(world.Find("S/Slide")->tag(), "Red");
  ASSERT_NE(world.Find("S/Sign"), nullptr);
  // Slide and Knob from the prefab plus Sign make 3; a 4 would mean the override had added a
  // second Slide.
  EXPECT_EQ(world.Find("S")->transform().childCount(), 3);
}

TEST_F(SceneRefusal, MessagesFromTheLogAreOneLineWithControlsShown) {
  world.engine().scenes().RegisterScene("Evil", "{ \"objects\": [ { \"name\": \"A\\r\\nB\", \"colour\": 1 } ] }");
  world.engine().scenes().LoadScene("Evil");
  world.Step();
  ASSERT_EQ(world.log().entries().size(), 1u);
  EXPECT_EQ(world.log().lines()[0], "Scene load refused: Evil.json: A\\x0d\\x0aB: unknown key 'colour'"
            " (keys: active, children, components, layer, name, new, position, prefab, rotation, scale, tag)");
  // The control characters are in the C++ string itself here, not in JSON escapes as above, so the
  // log has to show them for plain messages too. A hex escape takes every hex digit that follows
  // it, so \x07 ends only because 'L' is not one.
  Log::Info("Savegame is Scene:\x1b]0;owned\x07Level_1\nLoaded!");
  EXPECT_EQ(world.log().lines()[1], "Savegame is Scene:\\x1b]0;owned\\x07Level_1\\x0aLoaded!");
}

// Inputs that crashed or hung the loader once (and the fuzzer's finds since), kept so that none
// comes back: each is refused with one line, and nothing of it stays.
TEST_F(SceneRefusal, TheFuzzersRegressionInputsAreAllRefused) {
  const std::filesystem::path dir = std::filesystem::path(NIGHTWAKE_SOURCE_DIR) / "tests/fuzz/scene_regressions";
  int files = 0;
  // A file added to the directory is picked up without touching this test. The iteration order is
  // unspecified, so the trace carries the file name.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    EXPECT_FALSE(world.LoadScene(text.str(), &error, "Crash"));
    // rfind from position 0 can match only at the start, which makes this a prefix test. The rest
    // of the message is left open, so a new input needs no expected text.
    EXPECT_EQ(error.rfind("Crash.json: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(world.scene().objects().empty());
    ++files;
  }
  // Without this floor the loop would pass on an empty directory.
  EXPECT_GE(files, 10);
}

}  // namespace
}  // namespace nw::test
