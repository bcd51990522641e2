#pragma once
// The headless runner: loads a scene, steps it with a fixed frame time and prints the engine log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/flow/LevelLaunch.h"

namespace nw {

class Engine;
class InputBackend;
class ScriptedInput;
class SessionRecorder;
struct RuntimeOptions;

struct RunOptions {
  std::string scene;
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  double dt = 1.0 / 60.0;
  uint64_t seed = 1;
  std::string inputScript;
  std::string dataDir;
  std::string contentDir;
  std::string dumpPath;
  std::string recordPath;    // --record: write a recording of the run here
  std::string replayPath;    // --replay: play this recording instead of a script
  bool replayCheck = false;  // --replay-check: fail at the first frame whose log differs
  std::string toScriptPath;  // --to-script: turn the recording into an input script, no run
  LevelLaunch launch;        // --mode, --stage, --difficulty, --slot
  bool logContext = false;   // --log-context: each log line names the object that wrote it
};

// Returns the process exit code: 0, or 2 with a message on standard error when the scene or the
// input script is refused.
int RunHeadless(const RunOptions& options);

// --check: loads the scene, runs every scene check and prints what they find, one line each;
// 1 when the scene is refused (at load or by a check), 0 otherwise.
int RunCheck(const RunOptions& options);

// Loads the scene a run starts with and runs the scene checks on it: warnings go to standard
// error; false with the (first) refusal in `error` when the load or a check refuses it.
bool LoadCheckedScene(Engine& engine, const std::string& scene, std::string& error);

// The pieces every fixed-frame run shares: the input script (null with the reason in `error`),
// and the dump of the final state (false with the reason).
std::unique_ptr<ScriptedInput> LoadInputScript(const std::string& path, std::string& error);
// After a frame (and with `ended` after the last): the script's failure, which exits the run
// with code 1, or "" while it holds.
std::string ScriptFailure(ScriptedInput* script, bool ended);
bool WriteDump(Engine& engine, const std::string& path, std::string& error);
// Loads the run's scene, started as its launch options say; false with the reason.
bool StartScene(Engine& engine, const RunOptions& options, std::string& error);
// Begins `recorder` on the run's scene and the engine's options `ro` (and graphics level, -1 for
// none held), wrapping the input in `ro`, and opens --record's file when one is given. A recorder
// that keeps the whole session (the window's) always begins; another only for --record.
bool BeginRecording(const RunOptions& options, int quality, SessionRecorder& recorder, RuntimeOptions& ro,
                    std::string& error);

// While it lives, the engine log goes to standard output exactly as the game writes it, one line
// an entry; with `withContext`, a line a component wrote comes after "[path of its object] ".
class LogToStdout {
 public:
  explicit LogToStdout(bool withContext = false);
  ~LogToStdout();
  LogToStdout(const LogToStdout&) = delete;
  LogToStdout& operator=(const LogToStdout&) = delete;

 private:
  int sink_;
};

}  // namespace nw
