#pragma once
// The game's side of the input-script commands that name a goal instead of a device: look there,
// aim at that object, walk to this point. Each frame a goal lasts, the script asks the pilot for
// the device input that brings it closer (mouse motion, the walk key, the headset's pose) and
// plays that as its own, so the game reads a scripted walk as a player's hands, and a recording
// of the run holds it as the input it was.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace nw {

class ScriptPilot {
 public:
  struct Step {
    Vec2 mouse{0.0f};      // pixels the mouse moves this frame
    std::optional<Quat> head;  // the headset's pose this frame (headset play looks with it)
    bool forward = false;  // the walk-forward key (UpArrow) held this frame
    bool done = false;     // the goal is reached
    std::string problem;   // why it cannot be reached at all ("no object ..."): the run fails
  };
  virtual ~ScriptPilot() = default;
  // `pitch` down positive, both in degrees, as the view's Euler angles.
  virtual Step Look(float pitch, float yaw) = 0;
  // Looks at the centre of the object at `path` (a path of names from the scene root).
  virtual Step Aim(const std::string& path) = 0;
  // Walks to the point X, Z over the navigation mesh.
  virtual Step WalkTo(float x, float z) = 0;
};

}  // namespace nw
