/*
 * Starts the game as a child process, waits for it to end and hands back its exit code and output;
 * it also makes the temporary folders and new-game scenes such runs need. RunGame sends both
 * output streams to files in a TempDir of its own, so they can be read while the game still runs,
 * and copies them into the result before that folder goes. The child inherits the test's
 * environment, so a variable set before the call reaches the game.
 */
#include "tests/scenarios/RunGame.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace nw::scenario {

bool RunResult::HasLine(const std::string& line) const { return IndexOf(line) >= 0; }

// A negative `from` counts as 0, and passing the last hit plus one walks through repeated lines.
int RunResult::IndexOf(const std::string& line, int from) const {
  for (int i = std::max(0, from); i < static_cast<int>(out.size()); ++i)
    if (out[static_cast<size_t>(i)] == line) return i;
  return -1;
}

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

std::string NewGame(int difficulty, const std::string& level) {
  return R"({ "objects": [
  { "name": "Settings", "tag": "Settings",
    "components": [ { "component": "Settings", "difficulty": )" +
         std::to_string(difficulty) + R"(, "actStage": 0, "_SavegameSlot": 1 } ] },
  { "name": "NewGame", "components": [ { "component": "OnStartLoadLevel", "_LevelName": ")" +
         level + R"(" } ] } ] })";
}

std::string NewGameContent(const TempDir& dir) {
  const std::string content = dir.path() + "/content";
  std::filesystem::copy(NIGHTWAKE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  dir.Write("content/scenes/NewGame.json", NewGame(0, "Level_1"));
  return content;
}

RunResult RunGame(const std::vector<std::string>& args, const std::function<bool(const std::string& err)>& closeWhen) {
  TempDir io;
  const std::string outPath = io.path() + "/out.txt", errPath = io.path() + "/err.txt";
  std::vector<std::string> argv{NIGHTWAKE_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // These pointers lead into the strings of `argv`, which must not change from here on.
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  RunResult r;
  // If the spawn fails, exitCode keeps its -1, which no ended run can give.
  if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0) {
    int status = 0;
    bool ended = false;
    if (closeWhen) {
      using Clock = std::chrono::steady_clock;
      auto until = Clock::now() + std::chrono::minutes(1);
      bool seen = false;
      while (!(ended = waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < until) {
        // Once `closeWhen` holds it is not asked again, and the deadline moves to 500 ms from now;
        // the same time check then ends the loop, unless the game exits first.
        if (!seen && (seen = closeWhen(ReadAll(errPath))))
          until = Clock::now() + std::chrono::milliseconds(500);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (!ended) kill(pid, SIGINT);
    }
    if (!ended) waitpid(pid, &status, 0);
    // Death by a signal becomes 128 plus its number, as in a shell: SIGKILL (9) gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::istringstream out(ReadAll(outPath));
  for (std::string line; std::getline(out, line);) r.out.push_back(line);
  r.err = ReadAll(errPath);
  return r;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nightwake-run-XXXXXX").string();
  if (char* d = mkdtemp(tmpl.data())) path_ = d;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
  const std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
  return p.string();
}

}  // namespace nw::scenario
