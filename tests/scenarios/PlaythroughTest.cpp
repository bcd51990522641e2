// The game's acceptance test: one player plays the whole game headless, by the input script
// tests/scenarios/data/playthrough.txt (a comment per step), from a new game in slot 1 through
// the house (Level_1) and the cellar and garage (Level_2: the pistol, the rounds and the fight
// with the garage's dead at the doorway) to the escape and the end-of-game menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

// The script's part from the arrival in Level_2 on, for a game that starts there: its times
// shifted so that it begins as long after the level's start as it does in the whole game.
std::string Level2Part() {
  constexpr double kSettle = 3.5;  // from the arrival to the script's first step in Level_2
  std::ifstream in(NIGHTWAKE_PLAYTHROUGH_SCRIPT);
  std::string line, out;
  bool inLevel2 = false;
  double shift = -1;
  while (std::getline(in, line)) {
    if (line.rfind("# ---- Level_2", 0) == 0) inLevel2 = true;
    if (!inLevel2 || line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const double t = std::stod(line.substr(0, space));
    if (shift < 0) shift = t - kSettle;
    out += std::to_string(t - shift) + line.substr(space) + "\n";
  }
  return out;
}

struct PlayedGame {
  TempDir dir;
  RunResult result;
  nlohmann::json state;
  std::string data;
  // Plays the script (the whole game's unless given) from a new game for `seconds`.
  explicit PlayedGame(const std::string& seconds, const std::string& newGame = NewGame(0, "Level_1"),
                      const std::string& script = "") {
    const std::string content = dir.path() + "/content";
    std::filesystem::copy(NIGHTWAKE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    dir.Write("content/scenes/NewGame.json", newGame);
    std::string input = NIGHTWAKE_PLAYTHROUGH_SCRIPT;
    if (!script.empty()) {
      dir.Write("script.txt", script);
      input = dir.path() + "/script.txt";
    }
    data = dir.path() + "/data";
    const std::string dump = dir.path() + "/state.json";
    result = RunGame({"--headless", "--scene", "NewGame", "--content-dir", content, "--seconds", seconds, "--dt",
                      "0.02", "--input", input, "--data-dir", data, "--dump", dump});
    state = ReadDump(dump);
  }
};

// Every zombie of the garage lies dead (no hit points, no agent); the number of them.
int DeadZombies(const nlohmann::json& objects) {
  const auto* zombies = FindObject(objects, "Garage_Zombies");
  if (!zombies) return -1;
  int dead = 0;
  for (const auto& zombie : (*zombies)["children"]) {
    const auto* enemy = FindComponent(zombie, "Enemy");
    if (enemy && (*enemy)["HP"].get<int>() <= 0 && !FindComponent(zombie, "NavMeshAgent")) ++dead;
  }
  return dead;
}

TEST(Playthrough, FromWakingUpToTheEscapeAndTheEndScreen) {
  // Up to the end screen, before its button is pressed.
  PlayedGame run("121");
  const RunResult& r = run.result;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.HasLine("DevMode"));

  // The story's stages, in the order the player reached them, with what happens between them.
  const char* story[] = {
      "Go To Stage 1",                              // waking up in the bedroom
      "Event called Trigger_Hallway Activated",     // the slam upstairs
      "Saved!",                                     // the fuse box: the lamps come on
      "JumpScare!",                                 // the television in the living room
      "Event called Scare_HuntBegins Activated",    // the music box
      "Go To Stage 2",                              // the hunt
      "JumpScare!",                                 // she is under the stairs by the lever
      "Saved!",                                     // the latch lever
      "Go To Stage 4",
      "Go To Stage 104",                            // down through the cellar door
      "Go To Stage 105",                            // Level_2
      "Saved!",                                     // arrival in the cellar
      "Event called Scare_Cellar Activated",
      "Player in Enemy Sight",                      // the garage door opens on the dead
      "CloseDoor",                                  // one comes out of the boiler room
      "Event called Trigger_Garage Activated",      // into the garage past them
      "Saved!",
      "Go To Stage 3",                              // the bicycle: the escape
  };
  int at = -1;
  for (const char* line : story) {
    const int next = r.IndexOf(line, at + 1);
    ASSERT_GT(next, at) << "not reached, or not in this order: " << line;
    at = next;
  }
  EXPECT_EQ(r.IndexOf("Go To Stage 1", at), -1) << "never woken again: no catch, no death";

  // Both records of slot 1 were written.
  EXPECT_TRUE(std::filesystem::exists(run.data + "/Savegame_1/SaveGame.nws"));
  EXPECT_TRUE(std::filesystem::exists(run.data + "/Savegame_1/Player.nws"));

  // The pistol was drawn and every zombie of the garage shot dead, each with as many rounds as
  // he had hit points, out of the magazine and the box of rounds on the workbench.
  const auto* gun = FindObject(run.state["objects"], "Gun");
  ASSERT_NE(gun, nullptr);
  const auto* gunState = FindComponent(*gun, "Gun");
  ASSERT_NE(gunState, nullptr);
  EXPECT_TRUE((*gunState)["_Active"].get<bool>());
  EXPECT_EQ(FindObject(run.state["objects"], "Pistol"), nullptr) << "the pickup is gone from the workbench";
  const auto* zombies = FindObject(run.state["objects"], "Garage_Zombies");
  ASSERT_NE(zombies, nullptr);
  ASSERT_GE((*zombies)["children"].size(), 3u);
  EXPECT_EQ(DeadZombies(run.state["objects"]), static_cast<int>((*zombies)["children"].size()));
  std::ifstream zombiePrefab(std::string(NIGHTWAKE_CONTENT_DIR) + "/prefabs/Zombie.json");
  const auto prefab = nlohmann::json::parse(zombiePrefab, nullptr, true, /*ignore_comments=*/true);
  int zombieHp = 0;
  for (const auto& c : prefab["components"])
    if (c.value("component", "") == "Enemy") zombieHp = c.value("HP", 0);
  ASSERT_GT(zombieHp, 0);
  const int roundsSpent = zombieHp * static_cast<int>((*zombies)["children"].size());  // one round a hit point
  const int carried = 8 + 8;  // Level_2.json: the pistol's magazine and the box of rounds
  const int left = (*gunState)["_Ammo"].get<int>() + (*gunState)["_AmmoBackup"].get<int>();
  EXPECT_EQ(left, carried - roundsSpent) << "a round was spent on nothing, or a zombie took more";
  const auto* player = FindObject(run.state["objects"], "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE((*FindComponent(*player, "Player"))["alive"].get<bool>());

  // The game ended on the end-of-game menu (the player still sits on the bicycle outside), which
  // shows the time of the run (about 91 s here).
  EXPECT_EQ(run.state.value("scene", ""), "Level_2");
  const auto* menu = FindObject(run.state["objects"], "GameEndMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->value("active", false));
  const auto* time = FindObject((*menu)["children"], "Time");
  ASSERT_NE(time, nullptr);
  const auto* text = FindComponent(*time, "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ((*text)["text"].get<std::string>().rfind("time 01:3", 0), 0u) << (*text)["text"];
}

TEST(Playthrough, TheHouseScaresThePlayerTwiceOnHisWay) {
  // Just past the lever, still in the house.
  PlayedGame run("47");
  const RunResult& r = run.result;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int stage4 = r.IndexOf("Go To Stage 4");
  ASSERT_GE(stage4, 0) << "the lever was reached and moved";
  // The television flashes on the way to the music box; the figure under the stairs shows herself
  // during the hunt with one of her clips; each scare once, however often the player passes.
  const int television = r.IndexOf("JumpScare!");
  const int hunt = r.IndexOf("Go To Stage 2");
  const int figure = r.IndexOf("JumpScare!", television + 1);
  ASSERT_GE(television, 0);
  EXPECT_LT(television, hunt);
  EXPECT_GT(figure, hunt);
  EXPECT_LT(figure, stage4);
  EXPECT_EQ(r.IndexOf("JumpScare!", figure + 1), -1);
  const bool clip = std::any_of(r.out.begin() + figure, r.out.end(),
                                [](const std::string& line) { return line.rfind("ClipName: Scare_", 0) == 0; });
  EXPECT_TRUE(clip) << "she plays one of her clips";

  const auto& objects = run.state["objects"];
  // She cost the player a hit (he woke with full health) and has dropped out of sight again,
  // every part of her shown for the moment she stood there.
  const auto* player = FindObject(objects, "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*FindComponent(*player, "Player"))["HP"].get<int>(), 3);
  const auto* body = FindPath(objects, "Scares/UnderTheStairs/Figure/Body");
  ASSERT_NE(body, nullptr);
  EXPECT_LT((*body)["position"][1].get<float>(), -2.0f);
  int parts = 0;  // her renderers, wherever in her hierarchy they are
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
      if (c.value("component", "").find("Renderer") != std::string::npos) {
        EXPECT_TRUE(c.value("enabled", false)) << node["name"];
        ++parts;
      }
    for (const auto& child : node.value("children", nlohmann::json::array())) visit(child);
  };
  visit(*body);
  EXPECT_GT(parts, 0);
  // The television shows its snow again after its face.
  const auto* screen = FindPath(objects, "Scares/Television/Screen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ((*FindComponent(*screen, "MeshRenderer"))["materials"][0]["_MainTex"], "Surfaces/Static");
}

// The garage's fight, played the same way from Level_2's start, is won at every difficulty: the
// harder ones make the zombies hit harder, never faster, and the player armed at the workbench
// shoots them all at the doorway and reaches the bicycle.
class GarageFight : public testing::TestWithParam<int> {};

TEST_P(GarageFight, IsWonAndTheEscapeBegins) {
  PlayedGame run("33", NewGame(GetParam(), "Level_2"), Level2Part());
  const RunResult& r = run.result;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(r.IndexOf("Player in Enemy Sight"), r.IndexOf("Go To Stage 105"));
  EXPECT_GT(r.IndexOf("Go To Stage 3"), r.IndexOf("Player in Enemy Sight")) << "the bicycle, after the fight";
  EXPECT_EQ(DeadZombies(run.state["objects"]), 3);
  const auto* player = FindObject(run.state["objects"], "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE((*FindComponent(*player, "Player"))["alive"].get<bool>());
}
INSTANTIATE_TEST_SUITE_P(EveryDifficulty, GarageFight, testing::Range(0, 5),
                         [](const auto& info) { return "Difficulty" + std::to_string(info.param); });

TEST(Playthrough, TheEndMenusButtonGoesBackToTheMainMenu) {
  PlayedGame run("124");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(run.state.value("scene", ""), "MainMenu");
}

}  // namespace
}  // namespace nw::scenario
