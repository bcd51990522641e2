#pragma once
// Runs the nightwake executable and collects what it printed.
#include <functional>
#include <string>
#include <vector>

namespace nw::scenario {

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> out;  // standard output, a line each
  std::string err;
  bool HasLine(const std::string& line) const;
  int IndexOf(const std::string& line, int from = 0) const;
};

// Arguments are passed to the program as they are, without a shell. With `closeWhen`, the program
// is sent SIGINT (as a player closing the window) half a second after `closeWhen` first holds of
// what it wrote to standard error so far, or after a minute.
RunResult RunGame(const std::vector<std::string>& args,
                  const std::function<bool(const std::string& err)>& closeWhen = {});

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string Write(const std::string& relative, const std::string& text) const;

 private:
  std::string path_;
};

// Until the main menu's screens are built, a new game starts the way the menu starts one: the
// settings object (slot 1, no stage reached, touch play, the difficulty) and the hop to the level.
std::string NewGame(int difficulty, const std::string& level);
// A copy of the game's content in `dir` with the scene "NewGame" of NewGame(0, "Level_1");
// returns the copy's folder.
std::string NewGameContent(const TempDir& dir);

}  // namespace nw::scenario
