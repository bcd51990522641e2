#pragma once
// Who turns what when the player looks around: the head transform takes the yaw, the main camera
// the pitch (kept within a human range). In headset play head tracking turns the camera itself.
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
// Where the player looks: the camera's world rotation (in headset play it carries the pose).
nw::Quat ViewRotation(const nw::Transform& camera);
// The pitch of that view, 0..360 degrees, looking down positive.
float ViewPitch(const nw::Transform& camera);
}  // namespace view
