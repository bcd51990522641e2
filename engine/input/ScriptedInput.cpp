#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/FileKind.h"
#include "engine/core/Math.h"

namespace nw {

namespace {
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      out.push_back(line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
      i = end == std::string::npos ? line.size() : end + 1;
      continue;
    }
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') ++i;
    out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A finite number: "nan" or "inf" would stop the script or spin the camera into NaN.
bool Number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// The form each command is written in, for messages.
const char* Form(const std::string& cmd) {
  if (cmd == "hold" || cmd == "release" || cmd == "tap") return "KEY";
  if (cmd == "axis") return "NAME VALUE";
  if (cmd == "mouse") return "DX DY";
  if (cmd == "mousepos") return "X Y";
  if (cmd == "touch") return "ID down X Y | ID move X Y | ID up";
  if (cmd == "head") return "PITCH YAW ROLL";
  if (cmd == "joystick") return "add NAME | remove NAME";
  if (cmd == "focus") return "true | false";
  return "";
}

bool Count(const std::vector<std::string>& w, size_t n) { return w.size() == n; }
}  // namespace

bool ScriptedInput::Parse(const std::string& text, const std::string& label, std::string& error) {
  events_.clear();
  next_ = 0;
  deferred_.clear();
  releaseNext_.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto w = Words(line);
    if (w.empty()) continue;
    const std::string where = label + ":" + std::to_string(lineNo) + ": ";
    double t;
    if (!Number(w[0], t) || t < 0) {
      error = where + "expected a time in seconds, found '" + w[0] + "'";
      return false;
    }
    if (w.size() < 2) {
      error = where + "expected a command after the time";
      return false;
    }
    const std::string& cmd = w[1];
    for (size_t i = 2; i < w.size(); ++i) {
      char* end = nullptr;
      const double v = std::strtod(w[i].c_str(), &end);
      if (*end == '\0' && !std::isfinite(v)) {
        error = where + "'" + w[i] + "' is not a finite number";
        return false;
      }
    }
    bool ok = true;
    double x;
    if (cmd == "hold" || cmd == "release" || cmd == "tap") {
      if (w.size() < 3 || !ParseKeyCode(w[2])) {
        error = where + cmd + " needs a key name, found '" + (w.size() > 2 ? w[2] : "") + "' (expected: <seconds> " +
                cmd + " " + Form(cmd) + ")";
        return false;
      }
    } else if (cmd == "axis") {
      ok = Count(w, 4) && Number(w[3], x);
    } else if (cmd == "mouse" || cmd == "mousepos") {
      ok = Count(w, 4) && Number(w[2], x) && Number(w[3], x);
    } else if (cmd == "touch") {
      ok = w.size() >= 4 && Number(w[2], x) &&
           ((w[3] == "up" && Count(w, 4)) ||
            ((w[3] == "down" || w[3] == "move") && Count(w, 6) && Number(w[4], x) && Number(w[5], x)));
    } else if (cmd == "head") {
      ok = Count(w, 5) && Number(w[2], x) && Number(w[3], x) && Number(w[4], x);
    } else if (cmd == "joystick") {
      ok = Count(w, 4) && (w[2] == "add" || w[2] == "remove");
    } else if (cmd == "focus") {
      ok = Count(w, 3) && (w[2] == "true" || w[2] == "false");
    } else {
      error = where + "unknown command '" + cmd + "'";
      return false;
    }
    const size_t wanted = cmd == "touch" ? (w.size() > 3 && w[3] == "up" ? 4 : 6)
                          : cmd == "hold" || cmd == "release" || cmd == "tap" || cmd == "focus" ? 3
                          : cmd == "head" ? 5
                                          : 4;
    if (w.size() > wanted) {
      error = where + "extra argument '" + w[wanted] + "' after " + cmd + " (expected: <seconds> " + cmd + " " +
              Form(cmd) + ")";
      return false;
    }
    if (!ok) {
      error = where + "wrong arguments for '" + cmd + "' (expected: <seconds> " + cmd + " " + Form(cmd) + ")";
      return false;
    }
    events_.push_back({t, lineNo, std::move(w)});
  }
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  return true;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    error = path + ": cannot read the input script";
    return false;
  }
  if (auto problem = NotARegularFile(path)) {
    error = path + ": " + *problem;
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the input script";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path, error);
}

void ScriptedInput::Apply(const Event& e, DeviceState& s) {
  const auto& w = e.words;
  const std::string& cmd = w[1];
  auto num = [&](size_t i) { return static_cast<float>(std::strtod(w[i].c_str(), nullptr)); };
  if (cmd == "hold" || cmd == "release" || cmd == "tap") {
    const KeyCode k = *ParseKeyCode(w[2]);
    s.keys[static_cast<size_t>(k)] = cmd != "release";
    if (cmd == "tap") releaseNext_.push_back(k);
  } else if (cmd == "axis") {
    s.axes[w[2]] = num(3);
  } else if (cmd == "mouse") {
    s.mouseDelta += Vec2(num(2), num(3));
    s.mousePosition += Vec2(num(2), num(3));
  } else if (cmd == "mousepos") {
    s.mousePosition = Vec2(num(2), num(3));
  } else if (cmd == "touch") {
    const int id = static_cast<int>(num(2));
    if (w[3] == "up")
      s.fingers.erase(id);
    else
      s.fingers[id] = Vec2(num(4), num(5));
  } else if (cmd == "head") {
    s.headRotation = math::Euler(num(2), num(3), num(4));
  } else if (cmd == "joystick") {
    auto& j = s.joysticks;
    if (w[2] == "add")
      j.push_back(w[3]);
    else
      j.erase(std::remove(j.begin(), j.end(), w[3]), j.end());
  } else if (cmd == "focus") {
    s.focused = w[2] == "true";
  }
}

namespace {
// The key or finger an event changes, or "" for events that may pile up within a frame.
std::string Subject(const std::vector<std::string>& w) {
  if (w[1] == "hold" || w[1] == "release" || w[1] == "tap") return "key " + w[2];
  if (w[1] == "touch") return "touch " + w[2];
  return "";
}
}  // namespace

void ScriptedInput::Poll(DeviceState& state, double realTime) {
  for (KeyCode k : releaseNext_) state.keys[static_cast<size_t>(k)] = false;
  releaseNext_.clear();
  // A key or finger changes at most once a frame, so that a press and a release written for the
  // same moment are both seen: the later one waits for the next frame, in a queue of its own, so
  // a frame costs what it changes however many changes wait.
  std::set<std::string> changed;
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    Apply(it->second.front(), state);
    changed.insert(it->first);
    it->second.pop_front();
    it = it->second.empty() ? deferred_.erase(it) : std::next(it);
  }
  // A tiny tolerance: times written as 1.0 land on the frame that reaches 1.0 despite rounding.
  while (next_ < events_.size() && events_[next_].time <= realTime + 1e-9) {
    const Event& e = events_[next_++];
    const std::string subject = Subject(e.words);
    if (subject.empty()) {
      Apply(e, state);
    } else if (changed.count(subject) || deferred_.count(subject)) {
      deferred_[subject].push_back(e);
    } else {
      changed.insert(subject);
      Apply(e, state);
    }
  }
}

}  // namespace nw
