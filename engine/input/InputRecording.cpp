/*
 * Turns play into a text recording and back. While recording, RecordingInput keeps a copy of what
 * the backend reported, and RecordingWriter writes each frame as the differences from the frame
 * before it. RecordingReader undoes this by applying those differences to one running DeviceState
 * and storing a full copy per frame, which ReplayInput hands out poll by poll and
 * RecordingToScript turns into timed events. Changes and ApplyToken are two halves of one format:
 * a token added or altered in one needs the same in the other. Writer and reader both start from a
 * default DeviceState, so the first frame needs no special form.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace nw {

namespace fs = std::filesystem;

namespace {

// Load compares a file's first line with this whole string, so changing it makes files written
// before the change unloadable.
constexpr const char* kMagic = "nightwake-recording 1";
// Bumped when the file format or the frame's order of work changes in a way that makes old
// recordings play differently.
constexpr const char* kBuild = "nightwake 0.1 recording 1";

// ---- Writing ----------------------------------------------------------------------------------

template <class T>
std::string Num(T v) {
  // 64 characters leave ample room: the shortest exact form of a double needs at most 24.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back exactly
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  // Read as unsigned char so that bytes from 0x80 up do not turn negative and pass for control
  // characters; UTF-8 text goes through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // A recording is read line by line, so no raw control character may get into a name or log
        // line. A carriage return, for example, is written as the four characters \x0d.
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Two lowercase digits per byte, high half first: 0x4b gives c >> 4 = 4 and c & 15 = 11, so "4b".
// An empty file gives no digits at all, which HexBytes accepts.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The changes from `a` to `b`, as tokens of a frame line.
std::string Changes(const DeviceState& a, const DeviceState& b) {
  // Each token gets a space in front, so the result can be appended straight after the frame
  // length, and two equal states give an empty string.
  std::string out;
  auto add = [&out](const std::string& token) { (out += ' ') += token; };
  // Code 0 is never written, and ApplyToken rejects it.
  for (size_t i = 1; i < b.keys.size(); ++i)
    if (a.keys[i] != b.keys[i]) add((b.keys[i] ? "k+" : "k-") + std::to_string(i));
  for (const auto& [name, v] : b.axes) {
    auto was = a.axes.find(name);
    if (was == a.axes.end() || was->second != v) add("a" + Quote(name) + "=" + Num(v));
  }
  // An axis that has gone is not the same as one at 0, so it has its own form: a"X"- removes the
  // entry, a"X"=0 keeps it with the value 0.
  for (const auto& [name, v] : a.axes)
    if (!b.axes.count(name)) add("a" + Quote(name) + "-");
  if (b.mousePosition != a.mousePosition) add("p" + Num(b.mousePosition.x) + "," + Num(b.mousePosition.y));
  // Compared with zero, not with `a`: motion belongs to a single frame, so moving by 3,-1 in two
  // frames running must be written twice. Load clears it before each frame to match.
  if (b.mouseDelta != Vec2(0.0f)) add("d" + Num(b.mouseDelta.x) + "," + Num(b.mouseDelta.y));
  for (const auto& [id, at] : b.fingers) {
    auto was = a.fingers.find(id);
    if (was == a.fingers.end() || was->second != at)
      add("t" + std::to_string(id) + "=" + Num(at.x) + "," + Num(at.y));
  }
  for (const auto& [id, at] : a.fingers)
    if (!b.fingers.count(id)) add("t" + std::to_string(id) + "-");
  const Quat& q = b.headRotation;
  if (q != a.headRotation) add("h" + Num(q.w) + "," + Num(q.x) + "," + Num(q.y) + "," + Num(q.z));
  const Vec3& h = b.headPosition;
  if (h != a.headPosition) add("H" + Num(h.x) + "," + Num(h.y) + "," + Num(h.z));
  // Any difference, even in order alone, writes the whole list again, since the reader replaces
  // its list instead of editing it. An empty list is a bare J.
  if (b.joysticks != a.joysticks) {
    std::string list = "J";
    for (size_t i = 0; i < b.joysticks.size(); ++i) list += (i ? "," : "") + Quote(b.joysticks[i]);
    add(list);
  }
  if (b.focused != a.focused) add(b.focused ? "f1" : "f0");
  return out;
}

// ---- Reading ----------------------------------------------------------------------------------

// Reads a frame line or a header value, token by token; false on anything malformed.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  // Skips spaces first, so a true result means that nothing but spaces was left; it also moves on
  // to the next token.
  bool AtEnd() {
    SkipSpaces();
    return i_ >= s_.size();
  }
  bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
  bool Eat(char c) {
    if (!Peek(c)) return false;
    ++i_;
    return true;
  }
  void SkipSpaces() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  // Gives '\0' at the end instead of reading past it; callers match that against no known letter
  // and so fail.
  char Next() { return i_ < s_.size() ? s_[i_++] : '\0'; }
  template <class T>
  bool Number(T& v) {
    // from_chars takes neither leading spaces nor a plus sign, which is why ApplyToken eats the
    // '+' of k+119 itself before asking for the number. On failure the position stays where it
    // was.
    auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), v);
    if (ec != std::errc()) return false;
    i_ = static_cast<size_t>(end - s_.data());
    // from_chars also accepts "inf" and "nan" for floating-point types; those must not get into a
    // device state or a frame length.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(v);
    return true;
  }
  // Undoes Quote. Fails on an unknown escape or when the closing quote is missing, and `out` may
  // then hold part of the text.
  bool Quoted(std::string& out) {
    if (!Eat('"')) return false;
    out.clear();
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      const char e = Next();
      if (e == 'n') out += '\n';
      else if (e == 't') out += '\t';
      else if (e == '"' || e == '\\') out += e;
      else if (e == 'x') {
        // Exactly two hex digits must follow. The range is clipped to the end of the text, so a
        // cut-off \x0 stops one digit in, `end` falls short of i_ + 2 and the string is refused.
        unsigned v = 0;
        auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + std::min(i_ + 2, s_.size()), v, 16);
        if (ec != std::errc() || end != s_.data() + i_ + 2) return false;
        i_ += 2;
        out += static_cast<char>(v);
      } else {
        return false;
      }
    }
    return false;
  }
  bool HexBytes(std::string& out) {
    out.clear();
    // Takes digits in pairs and stops at the first that cannot start one. An odd count is caught
    // by the caller: "6b2" yields the byte 0x6b and leaves "2", so the AtEnd check in Load fails.
    while (i_ + 1 < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) {
      unsigned v = 0;
      auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 2, v, 16);
      if (ec != std::errc() || end != s_.data() + i_ + 2) return false;
      out += static_cast<char>(v);
      i_ += 2;
    }
    return true;
  }
  // Reads exactly N numbers with single commas and no spaces between them. On failure the earlier
  // elements may already be filled, so callers use `v` only after success.
  template <size_t N>
  bool Floats(float (&v)[N]) {
    for (size_t k = 0; k < N; ++k)
      if ((k && !Eat(',')) || !Number(v[k])) return false;
    return true;
  }
  std::string_view Rest() const { return s_.substr(i_); }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// Applies one change token to the frame (or adds a log line); false when it is not one.
bool ApplyToken(Cursor& c, DeviceState& s, RecordedFrame& f) {
  // A failed token may leave `s` half changed, as when J has already cleared the list; Load then
  // gives up on the whole recording.
  switch (c.Next()) {
    case 'k': {
      const bool held = c.Eat('+');
      if (!held && !c.Eat('-')) return false;
      size_t code = 0;
      if (!c.Number(code) || code == 0 || code >= s.keys.size()) return false;
      s.keys[code] = held;
      return true;
    }
    case 'a': {
      std::string name;
      if (!c.Quoted(name)) return false;
      // Removing an axis that is not there means the changes do not follow from the state so far,
      // so it counts as damage. Fingers are treated the same way below.
      if (c.Eat('-')) return s.axes.erase(name) > 0;
      float v = 0;
      if (!c.Eat('=') || !c.Number(v)) return false;
      s.axes[name] = v;
      return true;
    }
    case 'p': {
      float v[2];
      if (!c.Floats(v)) return false;
      s.mousePosition = Vec2(v[0], v[1]);
      return true;
    }
    case 'd': {
      float v[2];
      if (!c.Floats(v)) return false;
      s.mouseDelta = Vec2(v[0], v[1]);
      return true;
    }
    case 't': {
      int id = 0;
      if (!c.Number(id)) return false;
      if (c.Eat('-')) return s.fingers.erase(id) > 0;
      float v[2];
      if (!c.Eat('=') || !c.Floats(v)) return false;
      s.fingers[id] = Vec2(v[0], v[1]);
      return true;
    }
    case 'h': {
      float v[4];
      if (!c.Floats(v)) return false;
      s.headRotation = Quat(v[0], v[1], v[2], v[3]);
      return true;
    }
    case 'H': {
      float v[3];
      if (!c.Floats(v)) return false;
      s.headPosition = Vec3(v[0], v[1], v[2]);
      return true;
    }
    case 'J': {
      // The token carries the complete list, so the old one goes first.
      s.joysticks.clear();
      std::string name;
      if (!c.Peek('"')) return true;  // no pads
      do {
        if (!c.Quoted(name)) return false;
        s.joysticks.push_back(name);
      } while (c.Eat(','));
      return true;
    }
    case 'f': {
      const char v = c.Next();
      if (v != '0' && v != '1') return false;
      s.focused = v == '1';
      return true;
    }
    case 'L': {
      std::string line;
      if (!c.Quoted(line)) return false;
      f.log.push_back(std::move(line));
      return true;
    }
    case 's': {
      float v[3];
      // All three numbers are read as floats by the shared helper, then checked: width and height
      // at least 1, the flag exactly 0 or 1. Since 0 is refused here, a frame's width stays 0 only
      // while no s token has been read.
      if (!c.Floats(v) || !(v[0] >= 1 && v[1] >= 1) || (v[2] != 0 && v[2] != 1)) return false;
      f.screen = {static_cast<int>(v[0]), static_cast<int>(v[1]), v[2] == 1};
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::string RecordingBuild() { return kBuild; }

namespace {

// FNV-1a: enough to tell that what a recording was made with has changed, which is all it is for.
class Fnv {
 public:
  void Mix(const char* p, size_t n) {
    // The cast matters: a negative char would be sign-extended and flip the upper bits of the
    // hash, giving different sums on platforms where char is signed. The multiplication wraps
    // modulo 2^64 by design. The state carries over between calls, so the way data is split into
    // calls does not affect the result.
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  }
  std::string Hex() const {
    // 16 zero-padded digits and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h_));
    return out;
  }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

std::string TextChecksum(std::string_view text) {
  Fnv h;
  h.Mix(text.data(), text.size());
  return h.Hex();
}

std::string ContentChecksum(const std::string& dir) {
  // Every file's path and bytes, in path order.
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration comes in no fixed order; without the sort the same folder could give
  // different sums.
  std::sort(files.begin(), files.end());
  Fnv h;
  char buf[1 << 16];
  for (const fs::path& f : files) {
    const std::string rel = fs::relative(f, dir, ec).generic_string();
    // The + 1 mixes in the name's terminating zero as a divider, so that a file "ab" holding "c"
    // and a file "a" holding "bc" do not feed in the same bytes.
    h.Mix(rel.data(), rel.size() + 1);
    // The last read usually comes up short and fails the stream, but gcount still tells how much
    // arrived: 70,000 bytes are mixed as 65,536 and then 4,464. A file that does not open adds
    // only its name.
    std::ifstream in(f, std::ios::binary);
    while (in.read(buf, sizeof buf) || in.gcount() > 0) h.Mix(buf, static_cast<size_t>(in.gcount()));
  }
  return h.Hex();
}

std::map<std::string, std::string> ReadDataFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Only at the top level: a folder or file of the same name deeper down is kept as data.
    if (it.depth() == 0 && (it->path().filename() == kRecordingsFolder || it->path().filename() == kCrashNote)) {
      // `continue` alone would skip just the folder's own entry, and the iterator would still go
      // down into it.
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The generic form uses forward slashes on every platform, so names in a recording do not
    // depend on where it was made.
    files[fs::relative(it->path(), dir, ec).generic_string()] = bytes.str();
  }
  return files;
}

// Stops at the first failure; files written before it stay, and files in `dir` that `files` does
// not name are left alone.
bool WriteDataFiles(const std::string& dir, const std::map<std::string, std::string>& files,
                    std::string& error) {
  for (const auto& [name, bytes] : files) {
    const fs::path rel(name);
    // Names come from a file: none may leave the folder.
    if (rel.is_absolute() || std::any_of(rel.begin(), rel.end(), [](const fs::path& p) { return p == ".."; })) {
      error = "a data file name leaves the data folder: " + Quote(name);
      return false;
    }
    const fs::path path = fs::path(dir) / rel;
    std::error_code ec;
    // `ec` is not looked at: if the folder could not be made, the stream below does not open and
    // the write reports it.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

void RecordingInput::Poll(DeviceState& state, double realTime) {
  // Asked before the devices are polled, so that it is the screen from the frame's beginning even
  // if polling changes it.
  if (screen_) polledScreen_ = screen_();
  if (inner_) inner_->Poll(state, realTime);
  // A copy, so what the caller does to `state` afterwards does not reach the recording.
  polled_ = state;
}

// Any file still open is closed first, without an end line. `header` is taken by value because its
// lead-in is worked out here, whatever the caller put in it.
bool RecordingWriter::Open(const std::string& path, RecordingHeader header, std::string& error) {
  Close();
  out_.open(path, std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + path;
    return false;
  }
  path_ = path;
  // With a kept session of 1200 frames this writes "lead-in 1200", and those same 1200 lines
  // follow "frames" below.
  header.leadIn = keepSession_ ? frames_ : 0;
  out_ << kMagic << "\nbuild " << header.build << "\nscene " << Quote(header.scene) << "\nseed "
       << header.seed << "\nclock " << header.clock << "\ncontent " << header.content << '\n';
  if (header.quality >= 0) out_ << "quality " << header.quality << '\n';
  if (header.leadIn > 0) out_ << "lead-in " << header.leadIn << '\n';
  for (const auto& [name, bytes] : header.dataFiles) out_ << "data " << Quote(name) << ' ' << Hex(bytes) << '\n';
  // Flushed at once so that a failed write shows in the check that follows, not a second into
  // play.
  out_ << "frames\n" << session_ << std::flush;
  if (out_) return true;
  // Closed so that open() does not report a recording that failed to start.
  out_.close();
  error = "cannot write the recording " + path;
  return false;
}

// Builds one line in the order the reader expects: the length first, then the changes and log
// lines. Does nothing when there is neither a file nor a kept session to receive it.
void RecordingWriter::Frame(double realDelta, const DeviceState& polled, const std::vector<std::string>& log,
                            const ScreenState& screen) {
  if (!out_.is_open() && !keepSession_) return;
  // lastDelta_ starts at -1, which no real length equals, so the first line spells its length out,
  // as the reader demands.
  std::string line = (realDelta == lastDelta_ ? std::string("=") : Num(realDelta));
  if (screen.width > 0 && screen != lastScreen_)
    line += " s" + std::to_string(screen.width) + "," + std::to_string(screen.height) + (screen.fullScreen ? ",1" : ",0");
  line += Changes(last_, polled);
  for (const std::string& l : log) line += " L" + Quote(l);
  line += '\n';
  if (keepSession_) session_ += line;
  // Only while a file is open: earlier lines reach it through session_ in Open, and collecting
  // them here too would write them twice.
  if (out_.is_open()) pending_ += line;
  last_ = polled;
  last_.mouseDelta = Vec2(0.0f);  // motion belongs to its frame
  if (screen.width > 0) lastScreen_ = screen;
  lastDelta_ = realDelta;
  ++frames_;
  // Counts recorded time, not lines: at 60 frames a second about 60 lines go out together, while a
  // single frame of 1.5 seconds is flushed right away.
  if ((sinceFlush_ += realDelta) >= 1.0) Flush();
}

void RecordingWriter::Flush() {
  // Whole lines only, so that the file a crash leaves ends with the last whole frame.
  if (out_.is_open()) out_ << pending_ << std::flush;
  pending_.clear();
  sinceFlush_ = 0;
}

// Needed before the writer is destroyed, since lines in pending_ reach the file only through
// Flush. The end line must come after them because Load refuses frames that follow it. Closing
// when nothing is open does nothing.
void RecordingWriter::Close(const std::string& endState) {
  if (!out_.is_open()) return;
  Flush();
  if (!endState.empty()) out_ << "end " << endState << '\n';
  out_.close();
}

bool RecordingReader::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = path + ": not a recording file";
    return false;
  }
  std::ifstream in(path);
  std::string line;
  int n = 0;
  // Returns false so that a check can report and leave in one statement; `n` is the number of the
  // line last read.
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(n) + ": " + what;
    return false;
  };
  if (!std::getline(in, line) || (++n, line != kMagic)) return fail("not a recording (expected \"" + std::string(kMagic) + "\")");
  // Reset only once the first line has matched, so a file of another kind leaves the earlier
  // contents in place. A failure after this point leaves a partly filled result.
  header_ = {};
  frames_.clear();
  bool sawFrames = false;
  while (!sawFrames && std::getline(in, line)) {
    ++n;
    // The key ends at the first space and the value is all the rest, so build may itself contain
    // spaces. Header lines may come in any order, and one that is left out keeps its default.
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string_view value = space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
    // Views into `line`, so it must not be used after the next getline.
    Cursor v(value);
    if (key == "frames") sawFrames = true;
    else if (key == "build") header_.build = std::string(value);
    else if (key == "content") header_.content = std::string(value);
    else if (key == "quality") {
      if (!v.Number(header_.quality) || header_.quality < 0 || !v.AtEnd()) return fail("bad graphics level");
    } else if (key == "lead-in") {
      if (!v.Number(header_.leadIn) || !v.AtEnd()) return fail("bad lead-in");
    }
    else if (key == "scene") {
      if (!v.Quoted(header_.scene) || !v.AtEnd()) return fail("bad scene name");
    } else if (key == "clock") {
      if (!v.Number(header_.clock) || !v.AtEnd()) return fail("bad clock");
    } else if (key == "seed") {
      if (!v.Number(header_.seed) || !v.AtEnd()) return fail("bad seed");
    } else if (key == "data") {
      std::string name, bytes;
      if (!v.Quoted(name) || !v.Eat(' ') || !v.HexBytes(bytes) || !v.AtEnd()) return fail("bad data file");
      header_.dataFiles[name] = std::move(bytes);
    } else {
      return fail("unknown header line \"" + key + "\"");
    }
  }
  if (!sawFrames) return fail("the header never ends (no \"frames\" line)");
  // Carried from frame to frame, because each line gives only what changed; one damaged line would
  // therefore falsify all frames after it, which is why loading stops there.
  DeviceState state;
  // Negative until a length has been read, so "=" on the first frame can be refused.
  double delta = -1;
  while (std::getline(in, line)) {
    ++n;
    if (!header_.endState.empty()) return fail("frames after the end");
    if (line.rfind("end ", 0) == 0) {
      header_.endState = line.substr(4);
      continue;
    }
    Cursor c(line);
    RecordedFrame f;
    f.line = n;
    if (c.Eat('=')) {
      if (delta < 0) return fail("\"=\" repeats a frame length before any was given");
    } else if (!c.Number(delta) || !(delta > 0)) {
      return fail("expected the frame's length in seconds");
    }
    f.realDelta = delta;
    state.mouseDelta = Vec2(0.0f);
    // The screen is written only when it changes, so a frame inherits the one before it.
    f.screen = frames_.empty() ? ScreenState{} : frames_.back().screen;
    while (!c.AtEnd()) {
      if (!ApplyToken(c, state, f)) return fail("damaged change near \"" + std::string(c.Rest().substr(0, 20)) + "\"");
      // A token must end at a space or at the end of the line. In "k+1k+2" the number stops at the
      // second k, and the line is refused.
      if (!c.Rest().empty() && !c.Peek(' ')) return fail("damaged change near \"" + std::string(c.Rest().substr(0, 20)) + "\"");
    }
    f.state = state;
    frames_.push_back(std::move(f));
  }
  if (header_.leadIn > frames_.size()) return fail("the lead-in is longer than the recording");
  return true;
}

// Plays one frame per call. `frames_` refers to the caller's vector, which has to outlive this
// object and stay unchanged during the replay.
void ReplayInput::Poll(DeviceState& state, double realTime) {
  if (!live()) {
    if (live_) {  // read and dropped, so that nothing piles up for the hand-over
      // Polled into a copy, so real input does not mix with the recorded state.
      DeviceState dropped = state;
      live_->Poll(dropped, realTime);
    }
    // After the last frame next_ equals the size and live() turns true, but the live backend takes
    // over only at the next poll.
    const RecordedFrame& f = frames_[next_++];
    state = f.state;
    if (screen_ && f.screen.width > 0) screen_(f.screen);
    return;
  }
  if (!live_) return;
  live_->Poll(state, realTime);
  // Runs once, at the first live poll, and notes the keys down at that moment.
  if (!tookOver_) {
    tookOver_ = true;
    for (size_t k = 0; k < state.keys.size(); ++k)
      if (state.keys[k]) ignored_.push_back(k);
  }
  // Let-go keys must leave the list before the rest are masked. A key reported down in polls 1 to
  // 3 and up in poll 4 is shown as up throughout, then leaves the list, and its next press counts.
  std::erase_if(ignored_, [&](size_t k) { return !state.keys[k]; });
  for (size_t k : ignored_) state.keys[k] = false;
}

// Compares each frame with the one before and writes an event per difference. Head position,
// screen size and log lines are not carried over.
std::string RecordingToScript(const RecordingReader& recording) {
  std::ostringstream out;
  out << "# From a recording of " << recording.header().scene << " (seed " << recording.header().seed
      << "); each event is timed in the middle of the frame that saw it.\n";
  DeviceState last;
  double time = 0;
  for (const RecordedFrame& f : recording.frames()) {
    time += f.realDelta;
    // `time` already includes this frame: one of 0.5 seconds that starts at 1.0 has time = 1.5, so
    // its events are stamped 1.25.
    const std::string at = Num(time - f.realDelta / 2) + " ";
    const DeviceState& s = f.state;
    for (size_t i = 1; i < s.keys.size(); ++i)
      if (s.keys[i] != last.keys[i])
        out << at << (s.keys[i] ? "hold " : "release ") << KeyCodeName(static_cast<KeyCode>(i)) << '\n';
    for (const auto& [name, v] : s.axes)
      if (auto was = last.axes.find(name); was == last.axes.end() || was->second != v)
        out << at << "axis " << name << ' ' << Num(v) << '\n';
    for (const auto& [name, v] : last.axes)
      if (!s.axes.count(name)) out << at << "axis " << name << " 0\n";
    // Where the pointer would be from motion alone. From 100,50 a motion of 3,-1 leads to 103,49;
    // a mousepos line is needed only if the recorded position differs from that.
    Vec2 pointer = last.mousePosition;
    if (s.mouseDelta != Vec2(0.0f)) {
      out << at << "mouse " << Num(s.mouseDelta.x) << ' ' << Num(s.mouseDelta.y) << '\n';
      pointer += s.mouseDelta;
    }
    if (s.mousePosition != pointer) out << at << "mousepos " << Num(s.mousePosition.x) << ' ' << Num(s.mousePosition.y) << '\n';
    for (const auto& [id, p] : s.fingers) {
      auto was = last.fingers.find(id);
      if (was == last.fingers.end()) out << at << "touch " << id << " down " << Num(p.x) << ' ' << Num(p.y) << '\n';
      else if (was->second != p) out << at << "touch " << id << " move " << Num(p.x) << ' ' << Num(p.y) << '\n';
    }
    for (const auto& [id, p] : last.fingers)
      if (!s.fingers.count(id)) out << at << "touch " << id << " up\n";
    if (s.headRotation != last.headRotation) {
      // The recording holds a quaternion, the script three angles.
      const Vec3 e = math::ToEuler(s.headRotation);
      out << at << "head " << Num(e.x) << ' ' << Num(e.y) << ' ' << Num(e.z) << '\n';
    }
    // Pads are matched by name, not position, so a mere change of order writes nothing. Removals
    // come before additions within a frame.
    for (const std::string& pad : last.joysticks)
      if (!pad.empty() && std::find(s.joysticks.begin(), s.joysticks.end(), pad) == s.joysticks.end())
        out << at << "joystick remove " << pad << '\n';
    for (const std::string& pad : s.joysticks)
      if (!pad.empty() && std::find(last.joysticks.begin(), last.joysticks.end(), pad) == last.joysticks.end())
        out << at << "joystick add " << pad << '\n';
    if (s.focused != last.focused) out << at << "focus " << (s.focused ? "true" : "false") << '\n';
    last = s;
  }
  return out.str();
}

}  // namespace nw
