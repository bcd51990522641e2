#pragma once
// The engine log: one sink of plain lines, written exactly as the game words them. The runner
// prints every line to standard output; tests capture them with LogCapture. Control characters
// in a line (a name read from a file with a newline or a terminal escape in it) are written as
// \xNN, so one entry is always one line and nothing from a file reaches the terminal raw.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  // The path of the object whose component wrote the line ("Story/Trigger_Hallway"), empty when
  // no component was running (the engine's own lines, the scene loader's).
  std::string context;
};

// While it lives, lines are written on behalf of `object`: the engine holds one around every
// hook it calls on a component, every step of a routine and every call of a call list. Scopes
// nest; the innermost one counts. Cheap: the path is only spelt out when a line is written.
class LogScope {
 public:
  explicit LogScope(const GameObject* object);
  ~LogScope();
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  const GameObject* outer_;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // Returns an id for RemoveSink. Sinks are called in the order they were added.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// `text` with every control character (below 0x20, and 0x7f) written as \xNN.
std::string EscapeControls(std::string_view text);
// A number as a message shows it: at most 6 significant digits (1e+308, never 309 digits).
std::string ShortNumber(double value);

// Records every log line while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  std::vector<std::string> lines() const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  // Index of the first line equal to `text` at or after `from`, or -1.
  int IndexOf(std::string_view text, int from = 0) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_;
};

}  // namespace nw
