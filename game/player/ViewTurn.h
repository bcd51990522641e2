#pragma once
// Who turns what when the player looks around: the head transform takes the yaw, the main camera
// the pitch (kept within a human range). In headset play the pose adds on top of the camera.
#include "engine/core/Math.h"

namespace nw {
class Engine;
class GameObject;
class Transform;
}  // namespace nw

namespace view {
inline constexpr float kMaxPitch = 80;
// Turns the head under `player` by `yaw` degrees and its camera by `pitch` (down positive).
void Turn(nw::GameObject& player, float yaw, float pitch);
// Where the player looks: the camera's world rotation times the headset pose.
nw::Quat ViewRotation(nw::Engine& engine, const nw::Transform& camera);
// The pitch of that view, 0..360 degrees, looking down positive.
float ViewPitch(nw::Engine& engine, const nw::Transform& camera);
}  // namespace view
