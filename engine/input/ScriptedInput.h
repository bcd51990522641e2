#pragma once
// Plays an input script: timed device events for the headless runner and for tests, goals the
// game steers toward, and checks that fail the run. One event a line,
// "<seconds> <command> <arguments>", times in real seconds from the start; '#' starts a comment;
// a word in double quotes may hold spaces. Commands:
//   hold KEY / release KEY      key held from then on / let go      (KEY: W, LeftShift, Mouse0, ...)
//   tap KEY                     held for one frame
//   axis NAME VALUE             a stick axis ("Horizontal", "Vertical") held at VALUE
//   mouse DX DY                 the mouse moves by DX, DY pixels in that frame
//   mousepos X Y                the pointer stands at X, Y
//   touch ID down X Y / touch ID move X Y / touch ID up
//   head PITCH YAW ROLL         the headset's orientation, Euler degrees
//   joystick add NAME / joystick remove NAME
//   focus true|false            the window gains or loses focus
// Goals: the script's clock stands still until each is reached, then goes on from its time.
//   look PITCH YAW              turn the view to these Euler degrees (pitch down positive)
//   aim OBJECTPATH              turn the view to the centre of that object (both within 10 s)
//   walkto X Z [TIMEOUT]        walk there over the navigation mesh (30 s unless given)
//   wait-for-log TEXT [TIMEOUT] until the game writes the line TEXT (30 s unless given)
// Checks, at the start of the frame that reaches their time:
//   expect log TEXT / expect no-log TEXT        the line was / was not written so far
//   expect OBJECTPATH FIELD VALUE [within TOL]  FIELD "Component.field", "position" (the
//                                               object's world position) or "active" (its own
//                                               switch) equals VALUE (a number, true/false, a
//                                               text, [x,y,z]), or is within TOL
// A goal not reached in time, a check that does not hold, or one the run ended before, fails the
// script with the file and line (see failure()).
//
// An event at time t happens on the first frame whose clock (the real time at the frame) reaches
// t, less five millionths of t: a frame time written to six digits (0.0166667 for 1/60) drifts
// less than that, so it never moves an event by a frame. A key or finger changes at most once a
// frame: a second change due in the same frame (a press and a release written for one moment)
// waits for the next frame.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace nw {

class ScriptedInput : public InputBackend {
 public:
  ScriptedInput();
  ~ScriptedInput() override;
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Parses a script; on failure returns false and `error` names the line.
  bool Parse(const std::string& text, const std::string& fileLabel, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);
  void Attach(Input& input) override { input_ = &input; }
  void Poll(DeviceState& state, double realTime) override;
  size_t eventCount() const { return events_.size(); }

  // Why the script failed ("walk.txt:7: expect log \"Saved!\": not written by 4.5 s"), or "".
  const std::string& failure() const { return failure_; }
  // At the end of the run: a goal still pending or a check never reached fails the script.
  void Finish();

 private:
  struct Event {
    double time;
    int line;
    std::vector<std::string> words;
    std::string written;  // the command as the line writes it, for messages
  };
  struct Goal {
    const Event* event;
    double began;     // real time
    double timeout;   // seconds
    size_t logFrom;   // the first log line it may be met by
  };
  void Apply(const Event& e, DeviceState& s);
  // True when the goal is reached this frame; on a failure sets failure_.
  bool Pursue(Goal& goal, DeviceState& s, double realTime);
  void Check(const Event& e);
  void Fail(const Event& e, const std::string& why);

  std::string label_;
  std::vector<Event> events_;
  size_t next_ = 0;
  std::vector<KeyCode> releaseNext_;
  // Later changes of one key or finger due within a frame, by "key W" / "touch 1".
  std::map<std::string, std::deque<Event>> deferred_;

  Input* input_ = nullptr;
  double offset_ = 0;  // real time minus script time: what the goals took
  std::optional<Goal> goal_;
  bool pilotWalks_ = false;  // the pilot holds the walk key
  std::vector<std::string> log_;
  size_t logAtLastPoll_ = 0;
  int sink_;
  std::string failure_;
};

}  // namespace nw
