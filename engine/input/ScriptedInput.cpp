/*
 * Turns script text into a time-ordered list of events and plays it into the DeviceState frame by
 * frame. Parse checks word counts and numbers, so the later steps read the words without testing
 * them again. Poll takes due events in order: device events go to Apply, goals to Pursue until
 * they are met, checks to Check. Log lines arrive through a sink into log_, which goals and checks
 * search. The first failure is kept as text in failure_, after which Poll starts no further
 * events; Finish, called when the run is over, reports what was never reached.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/ScriptPilot.h"

namespace nw {

namespace {
// A '#' outside quotes ends the line even in the middle of a word, so W#go gives W. A quote opens
// a quoted word only where a word begins; the quotes are dropped, and there is no escape for a
// quote inside.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      // Without a closing quote the word runs to the end of the line. A pair of quotes with
      // nothing between gives an empty word, which still counts as an argument.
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

// The line from its command on, without the time and the comment, as messages quote it.
std::string Written(const std::string& line) {
  // Needs a line with a time and a command, which Parse has checked by then. "  1.5 tap W  # jump"
  // becomes "tap W".
  size_t i = line.find_first_not_of(" \t");
  i = line.find_first_of(" \t", i);
  i = i == std::string::npos ? line.size() : line.find_first_not_of(" \t", i);
  std::string out;
  bool quoted = false;
  for (; i < line.size() && (quoted || line[i] != '#'); ++i) {
    // A '#' inside quotes belongs to the text, so the quotes are tracked here as well.
    quoted ^= line[i] == '"';
    out += line[i];
  }
  return out.substr(0, out.find_last_not_of(" \t\r") + 1);
}

// A value as a message shows it: numbers to six digits.
std::string Shown(const Json& v) {
  if (v.is_number()) return ShortNumber(v.get<double>());
  if (!v.is_array()) return v.dump();
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Shown(v[i]);
  return out + "]";
}

// A finite number: "nan" or "inf" would stop the script or spin the camera into NaN.
bool Number(const std::string& s, double& out) {
  // The whole word must be used up: "1.5s" stops at the 's' and is refused. An empty word converts
  // nothing yet also ends at '\0', so it needs its own test.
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
  if (cmd == "look") return "PITCH YAW";
  if (cmd == "aim") return "OBJECTPATH";
  if (cmd == "walkto") return "X Z [TIMEOUT]";
  if (cmd == "wait-for-log") return "TEXT [TIMEOUT]";
  if (cmd == "expect") return "log TEXT | no-log TEXT | OBJECTPATH FIELD VALUE [within TOL]";
  return "";
}

bool IsGoal(const std::string& cmd) {
  return cmd == "look" || cmd == "aim" || cmd == "walkto" || cmd == "wait-for-log";
}

bool Between(size_t n, size_t lo, size_t hi) { return n >= lo && n <= hi; }

bool Count(const std::vector<std::string>& w, size_t n) { return w.size() == n; }
}  // namespace

// The sink holds `this`, so the object must stay where it is and the destructor must remove the
// sink. log_ is declared before sink_ and thus exists before the first line can arrive; keep that
// order.
ScriptedInput::ScriptedInput() : sink_(Log::AddSink([this](const LogEntry& e) { log_.push_back(e.text); })) {}

ScriptedInput::~ScriptedInput() { Log::RemoveSink(sink_); }

// Resets the playback state, then reads line by line and stops at the first bad one. Blank and
// comment-only lines give no event but still count, so messages carry the line number of the file.
bool ScriptedInput::Parse(const std::string& text, const std::string& label, std::string& error) {
  label_ = label;
  events_.clear();
  next_ = 0;
  deferred_.clear();
  releaseNext_.clear();
  goal_.reset();
  offset_ = 0;
  failure_.clear();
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
    // Looks at every argument, also those the command reads as text, such as the VALUE of expect,
    // which no Number call below covers.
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
      // Apply dereferences the parsed key without a test, so an unknown name has to stop here.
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
    } else if (cmd == "look") {
      ok = Count(w, 4) && Number(w[2], x) && Number(w[3], x);
    } else if (cmd == "aim") {
      ok = Count(w, 3);
    } else if (cmd == "walkto") {
      ok = Between(w.size(), 4, 5) && Number(w[2], x) && Number(w[3], x) &&
           (w.size() == 4 || (Number(w[4], x) && x > 0));
    } else if (cmd == "wait-for-log") {
      ok = Between(w.size(), 3, 4) && (w.size() == 3 || (Number(w[3], x) && x > 0));
    } else if (cmd == "expect") {
      const bool logLine = w.size() >= 3 && (w[2] == "log" || w[2] == "no-log");
      ok = logLine ? Count(w, 4)
                   : Count(w, 5) || (Count(w, 7) && w[5] == "within" && Number(w[6], x) && x >= 0);
    } else {
      error = where + "unknown command '" + cmd + "'";
      return false;
    }
    // The number of words the command takes at most, counting the time and the command. "1 hold W
    // now" has 4 where 3 are wanted, so the message names 'now'; the hold branch above asks only
    // for at least 3. Commands with optional or free arguments use their own size here and leave
    // the verdict to `ok`.
    const size_t wanted = cmd == "touch" ? (w.size() > 3 && w[3] == "up" ? 4 : 6)
                          : cmd == "hold" || cmd == "release" || cmd == "tap" || cmd == "focus" ? 3
                          : cmd == "head" ? 5
                          : cmd == "aim" || cmd == "wait-for-log" || cmd == "walkto" || cmd == "expect" ? w.size()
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
    // `cmd` refers into `w`, so the words are moved out only after the last message that uses it.
    events_.push_back({t, lineNo, std::move(w), Written(line)});
  }
  // Stable, so events of the same time keep their order in the file: a hold written before a
  // release is played first. Goals point into events_, which therefore must not change while a
  // script plays.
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
  // A directory can open as a stream on some platforms and then read as nothing, which would pass
  // for an empty script.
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

// Writes one device event into the state. Goals and checks do not come here; Poll sends them
// elsewhere.
void ScriptedInput::Apply(const Event& e, DeviceState& s) {
  const auto& w = e.words;
  const std::string& cmd = w[1];
  auto num = [&](size_t i) { return static_cast<float>(std::strtod(w[i].c_str(), nullptr)); };
  if (cmd == "hold" || cmd == "release" || cmd == "tap") {
    const KeyCode k = *ParseKeyCode(w[2]);
    s.keys[static_cast<size_t>(k)] = cmd != "release";
    // The release comes at the start of the next Poll, so exactly one poll's state shows this
    // press unless another event holds the key.
    if (cmd == "tap") releaseNext_.push_back(k);
  } else if (cmd == "axis") {
    s.axes[w[2]] = num(3);
  } else if (cmd == "mouse") {
    // Adds up, so several mouse events in one frame give their sum. The pointer moves along,
    // whereas mousepos sets the pointer without any motion.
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
  // Events with the same subject must not share a frame. Mouse and joystick buttons are key codes
  // too, so they fall under this rule.
  if (w[1] == "hold" || w[1] == "release" || w[1] == "tap") return "key " + w[2];
  if (w[1] == "touch") return "touch " + w[2];
  return "";
}

// Five millionths of the time, and a nanosecond at the start: what a six-digit frame time
// drifts at most from the rate it stands for, and what summing frame times rounds away.
double Slack(double t) { return 1e-9 + 5e-6 * t; }

// How long a goal may take: its own TIMEOUT, else 10 s to turn and 30 s to walk or wait.
double TimeoutOf(const std::vector<std::string>& w) {
  if (w[1] == "look" || w[1] == "aim") return 10.0;
  const size_t at = w[1] == "walkto" ? 4 : 3;
  return w.size() > at ? std::strtod(w[at].c_str(), nullptr) : 30.0;
}
}  // namespace

// The order matters: releases of last frame's taps, then waiting changes, then the pending goal,
// then newly due events. A goal that is still pending ends the poll, so later events wait behind
// it.
void ScriptedInput::Poll(DeviceState& state, double realTime) {
  for (KeyCode k : releaseNext_) state.keys[static_cast<size_t>(k)] = false;
  releaseNext_.clear();
  // A key or finger changes at most once a frame, so that a press and a release written for the
  // same moment are both seen: the later one waits for the next frame, in a queue of its own, so
  // a frame costs what it changes however many changes wait.
  std::set<std::string> changed;
  // Takes one change from each queue. With hold, release and hold of W all written for 1.0, the
  // first frame presses, the second releases and the third presses again.
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    Apply(it->second.front(), state);
    changed.insert(it->first);
    it->second.pop_front();
    it = it->second.empty() ? deferred_.erase(it) : std::next(it);
  }
  if (!failure_.empty()) return;
  // The script's clock stands still while a goal is pursued, and goes on from the goal's time.
  if (goal_) {
    if (!Pursue(*goal_, state, realTime)) {
      logAtLastPoll_ = log_.size();
      return;
    }
    // From here script time runs on from the goal's own time. A goal at 2.0 met at real time 5.5
    // gives an offset of 3.5, so an event at 2.5 is due at 6.0.
    offset_ = realTime - goal_->event->time;
    goal_.reset();
  }
  // At 60 s the slack is about 0.0003 s, so a frame clock of 59.9998 already starts an event
  // written for 60.
  while (next_ < events_.size() && events_[next_].time <= realTime - offset_ + Slack(events_[next_].time)) {
    const Event& e = events_[next_++];
    const std::string& cmd = e.words[1];
    if (IsGoal(cmd)) {
      // Pursued in the frame it starts, so a goal that already holds costs no frame. Log lines
      // since the previous poll count for it; otherwise a line written between that poll and this
      // one would be missed.
      goal_ = Goal{&e, realTime, TimeoutOf(e.words), logAtLastPoll_};
      if (!Pursue(*goal_, state, realTime)) break;
      offset_ = realTime - e.time;
      goal_.reset();
      continue;
    }
    if (cmd == "expect") {
      Check(e);
      if (!failure_.empty()) break;
      continue;
    }
    const std::string subject = Subject(e.words);
    if (subject.empty()) {
      Apply(e, state);
    } else if (changed.count(subject) || deferred_.count(subject)) {
      // Joins the end of the queue, so changes of one key or finger keep the script's order.
      deferred_[subject].push_back(e);
    } else {
      changed.insert(subject);
      Apply(e, state);
    }
  }
  logAtLastPoll_ = log_.size();
}

void ScriptedInput::Fail(const Event& e, const std::string& why) {
  failure_ = label_ + ":" + std::to_string(e.line) + ": " + e.written + ": " + why;
}

// False means either "not yet" or "failed"; only failure_ tells them apart.
bool ScriptedInput::Pursue(Goal& goal, DeviceState& s, double realTime) {
  const Event& e = *goal.event;
  const auto& w = e.words;
  const double spent = realTime - goal.began;
  // Called only after the goal was found unmet, so one reached in the very frame its time runs out
  // still counts.
  auto lateBy = [&](const std::string& what) {
    if (spent + Slack(spent) < goal.timeout) return false;
    Fail(e, what + " within " + ShortNumber(goal.timeout) + " s");
    return true;
  };
  if (w[1] == "wait-for-log") {
    for (size_t i = goal.logFrom; i < log_.size(); ++i)
      if (log_[i] == w[2]) return true;
    lateBy("not written");
    return false;
  }
  ScriptPilot* pilot = input_ ? input_->pilot() : nullptr;
  // Not a failure at once: a pilot may appear while the goal's time lasts. A `problem` reported by
  // the pilot, in contrast, fails without waiting.
  if (!pilot) {
    lateBy("no player to steer");
    return false;
  }
  auto num = [&](size_t i) { return static_cast<float>(std::strtod(w[i].c_str(), nullptr)); };
  const ScriptPilot::Step step = w[1] == "look" ? pilot->Look(num(2), num(3))
                                 : w[1] == "aim" ? pilot->Aim(w[2])
                                                 : pilot->WalkTo(num(2), num(3));
  if (!step.problem.empty()) {
    Fail(e, step.problem);
    return false;
  }
  s.mouseDelta += step.mouse;
  s.mousePosition += step.mouse;
  if (step.head) s.headRotation = *step.head;
  // The walk key is the pilot's while it walks; the script's own keys stay as they were.
  if (step.forward || pilotWalks_) s.keys[static_cast<size_t>(KeyCode::UpArrow)] = step.forward && !step.done;
  // Remembers that the pilot pressed the key, so the next step without `forward` lets it go once.
  // A look or aim that never walked leaves a key held by the script alone.
  pilotWalks_ = step.forward && !step.done;
  if (step.done) return true;
  lateBy(w[1] == "walkto" ? "not there" : "not facing it");
  return false;
}

namespace {
// Whether `found` is `wanted` (numbers and lists of numbers within `tolerance`).
bool Matches(const Json& found, const Json& wanted, double tolerance) {
  // With the default tolerance of 0 the two numbers must be equal as doubles. In lists the
  // tolerance holds for each element separately, not for the distance between two points.
  if (found.is_number() && wanted.is_number())
    return std::abs(found.get<double>() - wanted.get<double>()) <= tolerance;
  if (found.is_array() && wanted.is_array()) {
    if (found.size() != wanted.size()) return false;
    for (size_t i = 0; i < found.size(); ++i)
      if (!Matches(found[i], wanted[i], tolerance)) return false;
    return true;
  }
  return found == wanted;
}

// A value as written in a script: JSON when it reads as JSON, else a text.
Json ValueOf(const std::string& word) {
  // Parsing without exceptions: true, 5 and [1,2,3] become JSON values, while a word such as Open
  // is discarded by the parser and compared as text.
  Json v = Json::parse(word, nullptr, false);
  return v.is_discarded() ? Json(word) : v;
}
}  // namespace

void ScriptedInput::Check(const Event& e) {
  const auto& w = e.words;
  if (w[2] == "log" || w[2] == "no-log") {
    // Searches the whole log so far for a line equal to the text; a line that merely contains it
    // does not count.
    const bool seen = std::find(log_.begin(), log_.end(), w[3]) != log_.end();
    if (seen != (w[2] == "log"))
      Fail(e, std::string(seen ? "written" : "not written") + " by " + ShortNumber(e.time) + " s");
    return;
  }
  GameObject* object = input_ ? input_->engine().scene().Find(w[2], true) : nullptr;
  if (!object) {
    Fail(e, "no object " + w[2]);
    return;
  }
  Json found;
  if (w[3] == "position") {
    const Vec3 p = object->transform().position();
    found = Json::array({p.x, p.y, p.z});
  } else if (w[3] == "active") {
    found = object->activeSelf();
  } else {
    // "Door.open" splits at the first dot into the component Door and the field open. The message
    // below tells a missing dot, a missing component and a missing field apart.
    const size_t dot = w[3].find('.');
    Component* c = dot == std::string::npos ? nullptr : object->GetComponent(w[3].substr(0, dot));
    const FieldInfo* field = c ? c->type().FindField(w[3].substr(dot + 1)) : nullptr;
    if (!field) {
      const std::string missing = dot == std::string::npos
                                      ? "field " + w[3] + " (write Component.field, position or active)"
                                  : c ? "field " + w[3]
                                      : "component " + w[3].substr(0, dot);
      Fail(e, w[2] + " has no " + missing);
      return;
    }
    // The value is read from the object's dump, so it has the same JSON form that Matches
    // compares.
    const Json dump = SceneLoader::DumpObject(*object);
    for (const Json& cj : dump["components"])
      if (cj["component"] == c->type().name) {
        found = cj[field->name];
        break;
      }
  }
  const double tolerance = w.size() > 6 ? std::strtod(w[6].c_str(), nullptr) : 0.0;
  if (!Matches(found, ValueOf(w[4]), tolerance)) Fail(e, "found " + Shown(found));
}

// Device events left over are no failure; only goals and checks are. next_ already stands past a
// goal that has begun, so that one is tested first.
void ScriptedInput::Finish() {
  if (!failure_.empty()) return;
  if (goal_) {
    Fail(*goal_->event, "the run ended before it was done");
    return;
  }
  for (size_t i = next_; i < events_.size(); ++i)
    if (events_[i].words[1] == "expect" || IsGoal(events_[i].words[1])) {
      Fail(events_[i], "the run ended before this line");
      return;
    }
}

}  // namespace nw
