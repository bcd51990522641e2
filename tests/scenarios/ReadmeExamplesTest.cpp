// The README's examples are the real thing: its scene loads, its error message is the one the
// game gives, its input script and its command lines run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

namespace fs = std::filesystem;

// Reads the file afresh on each call from the folder above the content folder. A missing file
// gives an empty text, not an exception, and shows up in the tests as a block or phrase not found.
std::string Readme() {
  std::stringstream text;
  text << std::ifstream(fs::path(NIGHTWAKE_CONTENT_DIR).parent_path() / "README.md").rdbuf();
  return text.str();
}

// The body of the first fenced block after `heading`; "" when there is none.
std::string BlockAfter(const std::string& readme, const std::string& heading) {
  // The first occurrence counts, even inside a longer heading: "### Input scripts" also matches
  // "### Input scripts for designers", so the shorter one has to come first in the README.
  const size_t at = readme.find(heading);
  if (at == std::string::npos) return "";
  const size_t fence = readme.find("```", at);
  const size_t body = readme.find('\n', fence);
  const size_t end = readme.find("\n```", body);
  // One check here covers the three searches, since a find that starts at npos gives npos again.
  if (fence == std::string::npos || body == std::string::npos || end == std::string::npos) return "";
  // `body` is the newline that ends the opening fence line, so a language tag is left out, and the
  // block keeps its last newline. For "```\nab\n```", body is 3 and end is 6, which gives the
  // three characters "ab\n".
  return readme.substr(body + 1, end - body);
}

// The words of the README's command line for the program, without the program itself, a line
// continuation joined.
std::vector<std::string> Arguments(const std::string& block) {
  // Splits at white space alone, with no shell quoting: an example with a quoted space would come
  // apart. A word with "nightwake" anywhere in it is dropped, so no argument may contain that
  // name.
  std::stringstream words(block);
  std::vector<std::string> out;
  for (std::string w; words >> w;)
    if (w != "\\" && w.find("nightwake") == std::string::npos) out.push_back(w);
  return out;
}

// Replaces every argument equal to `from` with `to`.
void Swap(std::vector<std::string>& args, const std::string& from, const std::string& to) {
  // Whole words only: with `from` as "/tmp/nw", an argument "/tmp/nw/state.json" stays as it is. A
  // `from` that never occurs changes nothing and gives no sign of it.
  for (auto& a : args)
    if (a == from) a = to;
}

// A content folder with the real prefabs, pictures and sounds and a scene of the test's own.
std::string ContentWith(const TempDir& dir, const std::string& name, const std::string& scene) {
  const fs::path content = fs::path(dir.path()) / "content";
  fs::create_directories(content / "scenes");
  // Links spare a copy, while "scenes" is a real folder, so the test's scene never lands in the
  // real content. A link that already exists makes this throw: call it once per TempDir.
  for (const auto& entry : fs::directory_iterator(NIGHTWAKE_CONTENT_DIR))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  // The temporary stream closes at the end of the statement, so the scene is fully on disk before
  // the game starts.
  std::ofstream(content / "scenes" / (name + ".json")) << scene;
  return content.string();
}

TEST(Readme, TheSceneExampleLoadsWithTheValuesItGives) {
  const std::string scene = BlockAfter(Readme(), "### Scene files");
  ASSERT_NE(scene.find("Door_3"), std::string::npos) << "the scene example has moved";
  TempDir dir;
  const std::string dump = dir.path() + "/state.json";
  const RunResult r = RunGame({"--headless", "--scene", "Example", "--content-dir", ContentWith(dir, "Example", scene),
                               "--frames", "5", "--data-dir", dir.path() + "/data", "--dump", dump});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto state = ReadDump(dump);
  const auto* door = FindObject(state["objects"], "Door_3");
  ASSERT_NE(door, nullptr);
  const auto* d = FindComponent(*door, "objDoor");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ((*d)["speed"], 5);
  EXPECT_EQ((*d)["_OnlyOneWay"], true);
  EXPECT_NE(FindObject(state["objects"], "Player"), nullptr);
}

TEST(Readme, TheSampleErrorIsTheOneTheGameGives) {
  const std::string readme = Readme();
  std::string scene = BlockAfter(readme, "### Scene files");
  // "... with `"speed": "fast"`, the scene above gives `<message>`."
  const std::string lead = "the scene above gives `";
  // Found only while the README keeps this phrase on one line.
  const size_t at = readme.find(lead);
  ASSERT_NE(at, std::string::npos) << "the sample error has moved";
  // The message runs up to the next backtick. With `at` 100 and a lead of 23 characters it starts
  // at 123; a backtick at 150 leaves 150 - 100 - 23 = 27 characters.
  const std::string message = readme.substr(at + lead.size(), readme.find('`', at + lead.size()) - at - lead.size());
  const size_t speed = scene.find("\"speed\": 5");
  ASSERT_NE(speed, std::string::npos);
  // 10 is the length of `"speed": 5`, quotes and space included.
  scene.replace(speed, 10, "\"speed\": \"fast\"");
  TempDir dir;
  const RunResult r = RunGame({"--headless", "--scene", "Example", "--content-dir", ContentWith(dir, "Example", scene),
                               "--frames", "1", "--data-dir", dir.path() + "/data"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(message), std::string::npos) << "README: " << message << "\ngame: " << r.err;
}

TEST(Readme, TheHeadlessCommandRunsWithTheInputScriptExample) {
  const std::string readme = Readme();
  const std::string script = BlockAfter(readme, "### Input scripts");
  ASSERT_NE(script.find("hold W"), std::string::npos) << "the input script example has moved";
  std::vector<std::string> args = Arguments(BlockAfter(readme, "## Running without a window"));
  ASSERT_FALSE(args.empty());
  EXPECT_EQ(args.front(), "--headless");
  TempDir dir;
  // The README's own paths are exchanged for ones in the TempDir, so the run writes nothing to the
  // shared /tmp names.
  Swap(args, "walk.txt", dir.Write("walk.txt", script));
  Swap(args, "/tmp/nw", dir.path() + "/data");
  Swap(args, "state.json", dir.path() + "/state.json");
  const RunResult r = RunGame(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.HasLine("DevMode"));
  const auto state = ReadDump(dir.path() + "/state.json");
  EXPECT_NEAR(state["time"].get<double>(), 60, 0.02);
}

// A save point tried from the command line saves into the slot the README says, and the designer's
// script example holds.
TEST(Readme, TheLevelDesignersCommandAndScriptRun) {
  const std::string readme = Readme();
  std::vector<std::string> args = Arguments(BlockAfter(readme, "### Trying a level from the command line"));
  ASSERT_FALSE(args.empty());
  TempDir dir;
  Swap(args, "/tmp/try", dir.path());
  const RunResult save = RunGame(args);
  ASSERT_EQ(save.exitCode, 0) << save.err;
  EXPECT_TRUE(save.HasLine("Saved!"));
  // Savegame_2 directly under the swapped folder holds only while the README's command names slot
  // 2 and /tmp/try as its data folder.
  EXPECT_TRUE(fs::exists(dir.path() + "/Savegame_2/SaveGame.nws"));

  const std::string script = BlockAfter(readme, "### Input scripts for designers");
  ASSERT_NE(script.find("expect"), std::string::npos) << "the designer's script example has moved";
  // A data folder apart from the first run's keeps that save out of this one. The script's
  // `expect` is judged by the game; the test reads just the exit code.
  const RunResult r = RunGame({"--headless", "--scene", "Level_1", "--seconds", "10", "--input",
                               dir.Write("radio.txt", script), "--data-dir", dir.path() + "/data"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Readme, TheOffscreenCommandWritesItsPicture) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Added at the end because the sanitizer lets the last value of a repeated option win, and set
  // before RunGame so that the game inherits it.
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  std::vector<std::string> args = Arguments(BlockAfter(Readme(), "### Screenshots without a display"));
  ASSERT_FALSE(args.empty());
  EXPECT_EQ(args.front(), "--offscreen");
  TempDir dir;
  Swap(args, "out.png", dir.path() + "/out.png");
  args.insert(args.end(), {"--data-dir", dir.path() + "/data", "--width", "160", "--height", "90"});
  const RunResult r = RunGame(args);
  // Only a machine without an offscreen context skips; another failure falls through to the
  // assertion below.
  if (r.exitCode != 0 && r.err.find("no offscreen OpenGL context") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL on this machine: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() + "/out.png"));
}

}  // namespace
}  // namespace nw::scenario
