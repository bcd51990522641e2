// The checks a scene gets after it loads: what a level needs, locks whose key is missing, doors
// against the hinge rule; and the ranges the loader itself refuses. Each check with a scene it
// refuses, one it warns about and one it passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneChecks.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// Puts small scenes together as JSON text, loads each into a world of its own and compares the
// complaints with the expected text. The constants and the Lock and Door helpers give single
// objects, Scene and Doorway join them into a scene, and Findings loads it and returns one line
// per finding. The tests of levels, locks and doors need the load to succeed and look at findings
// that begin with "refused" or "warning". The range tests expect the load itself to fail, and
// compare the loader's whole error.
const std::string kManagement =
    R"({ "name": "Management", "tag": "Management", "components": [ { "component": "Management" }, { "component": "Stages" } ] })";
// The check asks for the tag in exactly this spelling; with any other, the minimum level would be
// refused.
const std::string kPlayer = R"({ "name": "Player", "tag": "Playr", "components": [ { "component": "Player" } ] })";
const std::string kObjects = R"({ "name": "Objects", "tag": "Objects" })";
// It names no item, so the lock check has nothing to say about it. It serves as an interactable,
// which makes an object tagged Objects necessary.
const std::string kLock = R"({ "name": "Chest", "components": [ { "component": "Interactable" } ] })";

// The objects are pasted in as they are, so each must be valid JSON by itself.
std::string Scene(const std::vector<std::string>& objects) {
  std::string list;
  for (const std::string& o : objects) list += (list.empty() ? "" : ", ") + o;
  return "{ \"objects\": [ " + list + " ] }";
}

// What the checks say about the scene, a line each.
std::vector<std::string> Findings(const std::string& json) {
  TestWorld world;
  std::string error;
  // An EXPECT because an ASSERT returns without a value and cannot be used in a function that
  // returns one.
  EXPECT_TRUE(world.LoadScene(json, &error)) << error;
  std::vector<std::string> lines;
  const CheckReport report = RunSceneChecks(world.scene());
  for (const CheckFinding& f : report.findings()) lines.push_back(f.Line("Test.json"));
  return lines;
}

struct Case {
  const char* what;
  std::string json;
  std::string finding;  // the start of the one line expected, or "" for none
};

void ExpectFindings(const Case& c) {
  SCOPED_TRACE(c.what);
  const auto lines = Findings(c.json);
  if (c.finding.empty()) {
    // The message is evaluated only when the expectation fails, and then there is a first line to
    // show.
    EXPECT_TRUE(lines.empty()) << lines.front();
    return;
  }
  ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "none" : lines.front() + " (and more)");
  // Compares only the start, so a case can leave out the advice at the end of a finding. The tests
  // that care about the advice look for it separately.
  EXPECT_EQ(lines[0].substr(0, c.finding.size()), c.finding) << lines[0];
}

TEST(LevelChecks, ALevelNeedsItsManagementItsPlayerAndItsObjects) {
  // Each faulty row breaks one thing in the minimum level, since ExpectFindings accepts exactly
  // one line. How bad a fault is can depend on the rest of the scene: a missing Objects is refused
  // when there is an interactable and only a warning when there is none.
  const Case cases[] = {
      {"the minimum level", Scene({kManagement, kPlayer, kObjects, kLock}), ""},
      {"no Management", Scene({kPlayer, kObjects}), "refused: Test.json: a level needs its Management object"},
      {"Management untagged",
       Scene({R"({ "name": "Management", "components": [ { "component": "Management" }, { "component": "Stages" } ] })",
              kPlayer, kObjects}),
       "refused: Test.json: Management: tag it \"Management\""},
      {"Management without Stages",
       Scene({R"({ "name": "Management", "tag": "Management", "components": [ { "component": "Management" } ] })", kPlayer,
              kObjects}),
       "refused: Test.json: Management: add the Stages component"},
      {"Management misnamed",
       Scene({R"({ "name": "Level", "tag": "Management", "components": [ { "component": "Management" }, { "component": "Stages" } ] })",
              kPlayer, kObjects}),
       "warning: Test.json: Level: name it \"Management\""},
      {"the player untagged",
       Scene({kManagement, R"({ "name": "Player", "components": [ { "component": "Player" } ] })", kObjects}),
       "refused: Test.json: Player: tag it \"Playr\""},
      {"no Objects, with an interactable", Scene({kManagement, kPlayer, kLock}),
       "refused: Test.json: a level needs an object tagged \"Objects\""},
      {"no Objects, nothing to use", Scene({kManagement, kPlayer}),
       "warning: Test.json: a level needs an object tagged \"Objects\""},
      // Not levels: no player. A menu, an end screen with its Management for the hops.
      {"a menu", Scene({R"({ "name": "Canvas" })", kLock}), ""},
      {"an end screen", Scene({kManagement}), ""},
  };
  for (const Case& c : cases) ExpectFindings(c);
  // The interactable that would log "Objects Missing!" is named.
  const auto lines = Findings(Scene({kManagement, kPlayer, kLock}));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("'Chest' and every other interactable log \"Objects Missing!\""), std::string::npos) << lines[0];
}

// The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
std::string Lock(const std::string& itemName) {
  return R"({ "name": "Chest", "components": [ { "component": "Interactable", "itemName": ")" + itemName + R"(" } ] })";
}

TEST(LockChecks, ALockMatchesItsItemByTheItemObjectsName) {
  const std::string key = R"({ "prefab": "Key", "name": "Key_Cellar" })";
  // The object's name decides, whatever kind of item it is. A caption in `_Name` does not open a
  // lock, even when it is the very text the lock asks for.
  const Case cases[] = {
      {"a key of that name", Scene({Lock("Key_Cellar"), key}), ""},
      {"a hand item of that name", Scene({Lock("Bottle_1"), R"({ "prefab": "Bottle", "name": "Bottle_1" })"}), ""},
      {"no such item", Scene({Lock("Key_Attic"), key}),
       "warning: Test.json: Chest: its lock needs the item 'Key_Attic', and no object"},
      {"a key by its caption",
       Scene({Lock("Cellar key"),
              R"({ "prefab": "Key", "name": "Key_Cellar", "components": [ { "component": "Interactable", "_Name": "Cellar key" } ] })"}),
       "warning: Test.json: Chest: its lock needs the item 'Cellar key'"},
  };
  for (const Case& c : cases) ExpectFindings(c);

  // The same scene as the last row, this time for the rest of the line: it has to name the item
  // that carries the caption and the value to set.
  const auto caption = Findings(Scene(
      {Lock("Cellar key"),
       R"({ "prefab": "Key", "name": "Key_Cellar", "components": [ { "component": "Interactable", "_Name": "Cellar key" } ] })"}));
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_NE(caption[0].find("'Key_Cellar' is captioned 'Cellar key', but a lock matches the item's object name: set "
                            "itemName to 'Key_Cellar'"),
            std::string::npos)
      << caption[0];
  // Differs from the key's name only in case. That is no match, but near enough for the finding to
  // suggest the right name.
  const auto slip = Findings(Scene({Lock("key_cellar"), key}));
  ASSERT_EQ(slip.size(), 1u);
  EXPECT_NE(slip[0].find("did you mean 'Key_Cellar'?"), std::string::npos) << slip[0];
}

// A wall along Z at x 0 with a 1 m doorway from z 0 to z -1, and a door in it.
std::string Doorway(const std::string& door) {
  // Centred at z 1.5 and 3 m long, this wall covers z 0 to 3. The other covers -4 to -1, which
  // leaves the opening between 0 and -1.
  return Scene({R"({ "name": "WallNorth", "position": [0, 1.35, 1.5], "components": [ { "component": "BoxCollider", "size": [0.2, 2.7, 3] } ] })",
                R"({ "name": "WallSouth", "position": [0, 1.35, -2.5], "components": [ { "component": "BoxCollider", "size": [0.2, 2.7, 3] } ] })",
                door});
}

// Position and rotation are JSON arrays given as text. `more` follows the rotation directly, so it
// has to begin with its own comma.
std::string Door(const std::string& position, const std::string& rotation, const std::string& more = "") {
  return R"({ "prefab": "Door", "name": "Door", "position": )" + position + R"(, "rotation": )" + rotation + more + " }";
}

TEST(DoorChecks, ADoorHingesAtAJambAndItsClosedLeafSpansTheOpening) {
  const std::string locked = R"(, "components": [ { "component": "Interactable", "stageNumber": 4 } ])";
  // The door's origin is its hinge. At z 0 a yaw of 90 lays the leaf along -Z across the opening,
  // and at z -1 a yaw of 270 lays it back along +Z. With a yaw of 0 it stands out of the wall's
  // plane, which is a warning for an unlocked door and refused for a locked one. Hinged at z 0.3,
  // the leaf ends short of the jamb at z -1.
  const Case cases[] = {
      {"by the hinge rule", Doorway(Door("[0, 0, 0]", "[0, 90, 0]")), ""},
      {"by the hinge rule, hinged at the other jamb", Doorway(Door("[0, 0, -1]", "[0, 270, 0]")), ""},
      {"turned the wrong way, unlocked", Doorway(Door("[0, 0, 0]", "[0, 0, 0]")),
       "warning: Test.json: Door: neither end of its closed leaf meets a wall"},
      {"turned the wrong way, locked", Doorway(Door("[0, 0, 0]", "[0, 0, 0]", locked)),
       "refused: Test.json: Door: neither end of its closed leaf meets a wall"},
      {"without a hinge",
       Doorway(Door("[0, 0, -0.5]", "[0, 90, 0]", R"(, "children": [ { "name": "Leaf", "position": [0, 1.04, 0] } ])")),
       "refused: Test.json: Door: the object is the door's hinge, but its leaf 'Door/Leaf' reaches 0.47 m to one side"},
      {"short of the far jamb", Doorway(Door("[0, 0, 0.3]", "[0, 90, 0]")),
       "warning: Test.json: Door: the far end of its closed leaf meets no wall"},
      {"lying on its side", Doorway(Door("[0, 0, 0]", "[0, 90, 90]")),
       "refused: Test.json: Door: it turns about its local Y, which does not point up"},
  };
  for (const Case& c : cases) ExpectFindings(c);
}

TEST(RangeChecks, AValueOutsideItsRangeIsRefusedAtLoadWithTheRange) {
  // Both ends of a range belong to it: volumes 0 and 1 and stage 105 load. The lower ends differ
  // between fields, as a Management may start at stage -1 while an Eventer begins at 0. For a
  // vector each number is checked, and the message quotes the one that is out of range.
  struct Range {
    const char* component;
    const char* field;
    const char* value;
    const char* message;  // "" when the value is within its range
  } cases[] = {
      {"AudioSource", "volume", "5", "AudioSource.volume: expected a number from 0 to 1, found 5"},
      {"AudioSource", "volume", "1", ""},
      {"AudioSource", "volume", "0", ""},
      {"Management", "Stage", "-4", "Management.Stage: expected a number from -1 to 105, found -4"},
      {"Eventer", "atStage", "-4", "Eventer.atStage: expected a number from 0 to 105, found -4"},
      {"objStage", "nextStage", "105", ""},
      {"BoxCollider", "size", "[1, -1, 1]", "BoxCollider.size: expected a number from 0 to 100000, found -1"},
      {"Light", "spotAngle", "180", "Light.spotAngle: expected a number from 1 to 179, found 180"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field + " " + c.value);
    TestWorld world;
    std::string error;
    // The value is pasted in as JSON, so a row can give a number or an array.
    const bool loaded = world.LoadScene(R"({ "objects": [ { "name": "A", "components": [ { "component": ")" +
                                            std::string(c.component) + "\", \"" + c.field + "\": " + c.value +
                                            " } ] } ] }",
                                        &error);
    // The load must succeed exactly when the row has no message.
    EXPECT_EQ(loaded, std::string(c.message).empty()) << error;
    if (!loaded) {
      EXPECT_EQ(error, std::string("Test.json: A: ") + c.message);
    }
  }
}

TEST(RangeChecks, ACallListArgumentOutsideTheOperationsRangeIsRefusedAtLoad) {
  // The lever's call points at the Management object, so that object has to be in the scene as
  // well.
  const auto scene = [](const std::string& arg) {
    return Scene({kManagement, R"({ "name": "Lever", "components": [ { "component": "Event_Action", "actionEvent": [
                   { "target": "Management", "component": "Management", "op": "GoToStage", "arg": )" + arg +
                                   " } ] } ] }"});
  };
  TestWorld world;
  std::string error;
  // The argument is checked against the operation's range while loading, before anything pulls the
  // lever. The message counts calls from 0.
  EXPECT_FALSE(world.LoadScene(scene("-4"), &error));
  EXPECT_EQ(error, "Test.json: Lever: Event_Action.actionEvent: call 0: Management.GoToStage takes a whole number "
                   "from 0 to 105, not -4");
  // A new world, so the scene that loads does not meet anything the refused one left behind. 105
  // is the last stage allowed.
  TestWorld good;
  EXPECT_TRUE(good.LoadScene(scene("105"), &error)) << error;
}

}  // namespace
}  // namespace nw::test
