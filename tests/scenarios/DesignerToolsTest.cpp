// The level designer's tools from the command line: the template level plays its round,
// --check lints a scene (exit 1 on a refusal), a run refuses what the checks refuse, and
// --components prints the reference.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

namespace fs = std::filesystem;

// The game runs as a program of its own, so the round is judged by what it leaves behind: the exit
// code, the error output, one printed line and the state dumped at the end of the 9 seconds.
TEST(TemplateLevel, PlaysItsRoundFromTheDrawerThroughTheLockedDoor) {
  TempDir dir;
  const std::string dump = dir.path() + "/state.json";
  // The script lies beside the content folder, not in it. parent_path() would only strip a
  // trailing slash, so NIGHTWAKE_CONTENT_DIR has to be given without one.
  const std::string script =
      (fs::path(NIGHTWAKE_CONTENT_DIR).parent_path() / "tests/scenarios/data/template_level.txt").string();
  const RunResult r = RunGame({"--headless", "--scene", "Template_Level", "--seconds", "9", "--input", script,
                               "--data-dir", dir.path() + "/data", "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;  // no warning either
  EXPECT_TRUE(r.HasLine("Event called Trigger_RoomB Activated"));
  const auto state = ReadDump(dump);
  // A dump with no objects at all would pass this too; the door and the player that must be found
  // below rule that out.
  EXPECT_EQ(FindObject(state["objects"], "Key_Template"), nullptr) << "the key was not spent on the lock";
  const auto* door = FindObject(state["objects"], "Door_A_B");
  ASSERT_NE(door, nullptr);
  EXPECT_NE((*FindComponent(*door, "objDoor"))["doorStatus"], 0);
  const auto* player = FindObject(state["objects"], "Player");
  ASSERT_NE(player, nullptr);
  // Index 2 is z. An opened door alone is not enough: the player has to end up beyond 2.6 along
  // that axis.
  EXPECT_GT((*player)["position"][2].get<double>(), 2.6) << "the player is still in room A";
}

// The scenes come from the folder and not from a list, so a new one is checked as soon as it is
// put there. Level_1.json is run as Level_1 and has to end its output with "Level_1: 0 refusals, 0
// warnings".
TEST(Check, EveryShippedSceneIsClean) {
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(NIGHTWAKE_CONTENT_DIR) / "scenes")) {
    const std::string name = entry.path().stem().string();
    const RunResult r = RunGame({"--check", "--scene", name});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    // back() on an empty vector is undefined, so a run that printed nothing must stop the test
    // here.
    ASSERT_FALSE(r.out.empty()) << name;
    EXPECT_EQ(r.out.back(), name + ": 0 refusals, 0 warnings") << name;
    ++scenes;
  }
  // With an empty folder the loop would pass without checking anything; a minimum still lets
  // scenes be added.
  EXPECT_GE(scenes, 7);
}

TEST(Check, PrintsWhatItFindsAndFailsOnARefusal) {
  TempDir content;
  const std::string management =
      R"({ "name": "Management", "tag": "Management", "components": [ { "component": "Management" }, { "component": "Stages" } ] })";
  const std::string player = R"({ "name": "Player", "tag": "Playr", "components": [ { "component": "Player" } ] })";
  // Menu has no Management and nothing tagged Objects, yet must give no findings: the rules for
  // levels are not put to every scene.
  content.Write("scenes/Menu.json", R"({ "objects": [ { "name": "Canvas" } ] })");
  content.Write("scenes/Warned.json", "{ \"objects\": [ " + management + ", " + player + " ] }");
  content.Write("scenes/Refused.json", "{ \"objects\": [ " + player + " ] }");
  // The misspelt key is the point of this scene. Its refusal is the only line expected, with no
  // closing count after it.
  content.Write("scenes/Broken.json", R"({ "objects": [ { "name": "Door", "postion": [0, 0, 0] } ] })");
  struct Case {
    const char* scene;
    int exitCode;
    std::vector<std::string> lines;
  } cases[] = {
      {"Menu", 0, {"Menu: 0 refusals, 0 warnings"}},
      {"Warned", 0,
       {"warning: Warned.json: a level needs an object tagged \"Objects\" (the home of the interaction icons and the "
        "enemies): add { \"name\": \"Objects\", \"tag\": \"Objects\" }",
        "Warned: 0 refusals, 1 warning"}},
      {"Refused", 1,
       {"refused: Refused.json: a level needs its Management object, or the player stands frozen: add { \"name\": "
        "\"Management\", \"tag\": \"Management\", \"components\": [ { \"component\": \"Management\" }, { \"component\": "
        "\"Stages\" } ] }",
        "warning: Refused.json: a level needs an object tagged \"Objects\" (the home of the interaction icons and the "
        "enemies): add { \"name\": \"Objects\", \"tag\": \"Objects\" }",
        "Refused: 1 refusal, 1 warning"}},
      {"Broken", 1,
       {"refused: Broken.json: Door: unknown key 'postion'; did you mean 'position'? (keys: active, children, "
        "components, layer, name, new, position, prefab, rotation, scale, tag)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const RunResult r = RunGame({"--check", "--scene", c.scene, "--content-dir", content.path()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // The whole output is compared, so wording, order (refusals, warnings, count) and singular or
    // plural all matter; a reworded check has to be changed here too.
    EXPECT_EQ(r.out, c.lines);
  }
  // A run starts what only warns, saying so, and refuses what a check refuses.
  const RunResult warned =
      RunGame({"--headless", "--scene", "Warned", "--frames", "2", "--content-dir", content.path(), "--data-dir",
               content.path() + "/data"});
  EXPECT_EQ(warned.exitCode, 0) << warned.err;
  // A check prints its findings on standard output; a run reports them on standard error behind
  // "nightwake: ".
  EXPECT_NE(warned.err.find("nightwake: warning: Warned.json: a level needs an object tagged \"Objects\""),
            std::string::npos)
      << warned.err;
  const RunResult refused =
      RunGame({"--headless", "--scene", "Refused", "--frames", "2", "--content-dir", content.path(), "--data-dir",
               content.path() + "/data"});
  // A refused run exits with 2, where --check exits with 1 for the same scene.
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("nightwake: scene refused: Refused.json: a level needs its Management object"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(RunGame({"--check"}).exitCode, 2) << "--check needs --scene";
}

// Two headings stand for the whole reference, so components can be added without touching this
// test.
TEST(Components, PrintsTheReference) {
  const RunResult r = RunGame({"--components"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.HasLine("### objDoor"));
  EXPECT_TRUE(r.HasLine("## Call lists"));
}

}  // namespace
}  // namespace nw::scenario
