#pragma once
// Steers the player for the input script's look, aim and walkto (see engine/input/ScriptPilot.h):
// mouse motion that turns the view, the walk key held while the view faces the way; through the
// mouse look of keyboard and developer play and the look pad of touch play, at their sensitivity.
// In headset play it looks by the headset's pose, and does not walk.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/ScriptPilot.h"

class Player;

class PlayerPilot : public nw::ScriptPilot {
 public:
  explicit PlayerPilot(Player& player) : player_(player) {}
  Step Look(float pitch, float yaw) override;
  Step Aim(const std::string& path) override;
  Step WalkTo(float x, float z) override;

  // Within this, in degrees, the view counts as turned; within this, in metres, a walk as there.
  static constexpr float kLookTolerance = 0.1f;
  static constexpr float kArrival = 0.25f;

 private:
  // The view's pitch (down positive, -90..90) and yaw (0..360), in degrees.
  nw::Vec2 View() const;
  // Degrees of pitch per pixel of DY and of yaw per pixel of DX in the current input mode; none
  // where the mouse does not turn the view (headset play).
  std::optional<nw::Vec2> DegreesPerPixel() const;
  Step Turn(nw::Vec2 target, bool yawOnly);
  // In headset play: the headset's pose that shows the view.
  Step TurnHead(nw::Vec2 target);

  Player& player_;
};
