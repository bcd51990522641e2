/*
 * Turns each message into an entry with control characters escaped and hands it to the registered
 * sinks in order. The sink list and the current writer are shared by the whole program: LogScope
 * sets the writer, and Write reads it to add the object's path. LogCapture is a sink that stores
 * entries for later searching.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"

namespace nw {

namespace {
struct SinkSlot {
  int id;
  Log::Sink sink;
};
std::vector<SinkSlot>& Sinks() {
  // Created on first use, so a sink can be added even during static initialisation.
  static std::vector<SinkSlot> sinks;
  return sinks;
}
int g_nextSink = 1;
const GameObject* g_writer = nullptr;  // the object of the innermost LogScope
}  // namespace

LogScope::LogScope(const GameObject* object) : outer_(g_writer) { g_writer = object; }
LogScope::~LogScope() { g_writer = outer_; }

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, bytes of 0x80 and above would be negative and pass the test below
    // 0x20, which would break up UTF-8 text.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string ShortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  const LogEntry entry{level, EscapeControls(text), g_writer ? EscapeControls(g_writer->path()) : std::string()};
  // Copy: a sink may add or remove sinks while it runs.
  const auto sinks = Sinks();
  // A sink removed by an earlier one during this loop still receives this entry, because the loop
  // runs over the copy.
  for (const auto& s : sinks) s.sink(entry);
}

int Log::AddSink(Sink sink) {
  const int id = g_nextSink++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = Sinks();
  s.erase(std::remove_if(s.begin(), s.end(), [id](const SinkSlot& x) { return x.id == id; }),
          s.end());
}

// The sink holds `this`, so the capture must stay at one address until its destructor removes the
// sink.
LogCapture::LogCapture()
    : sink_(Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

int LogCapture::Count(std::string_view text) const {
  // Compares whole lines; part of a line doesn't count as a match.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.text == text; }));
}

int LogCapture::IndexOf(std::string_view text, int from) const {
  for (int i = std::max(from, 0); i < static_cast<int>(entries_.size()); ++i)
    if (entries_[i].text == text) return i;
  return -1;
}

}  // namespace nw
