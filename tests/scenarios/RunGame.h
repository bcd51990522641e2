#pragma once
// Runs the nightwake executable and collects what it printed.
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

// Arguments are passed to the program as they are, without a shell.
RunResult RunGame(const std::vector<std::string>& args);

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

}  // namespace nw::scenario
