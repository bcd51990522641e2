#pragma once
// Plays an input script: timed device events for the headless runner and for tests. One event a
// line, "<seconds> <command> <arguments>", times in real seconds from the start; '#' starts a
// comment. Commands:
//   hold KEY / release KEY      key held from then on / let go      (KEY: W, LeftShift, Mouse0, ...)
//   tap KEY                     held for one frame
//   axis NAME VALUE             a stick axis ("Horizontal", "Vertical") held at VALUE
//   mouse DX DY                 the mouse moves by DX, DY pixels in that frame
//   mousepos X Y                the pointer stands at X, Y
//   touch ID down X Y / touch ID move X Y / touch ID up
//   head PITCH YAW ROLL         the headset's orientation, Euler degrees
//   joystick add NAME / joystick remove NAME
//   focus true|false            the window gains or loses focus
// A key or finger changes at most once a frame: a second change due in the same frame (a press
// and a release written for one moment) waits for the next frame.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace nw {

class ScriptedInput : public InputBackend {
 public:
  // Parses a script; on failure returns false and `error` names the line.
  bool Parse(const std::string& text, const std::string& fileLabel, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);
  void Poll(DeviceState& state, double realTime) override;
  size_t eventCount() const { return events_.size(); }

 private:
  struct Event {
    double time;
    int line;
    std::vector<std::string> words;
  };
  void Apply(const Event& e, DeviceState& s);

  std::vector<Event> events_;
  size_t next_ = 0;
  std::vector<KeyCode> releaseNext_;
  // Later changes of one key or finger due within a frame, by "key W" / "touch 1".
  std::map<std::string, std::deque<Event>> deferred_;
};

}  // namespace nw
