#include "game/player/PlayerPilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TouchLookPad.h"
#include "game/flow/Settings.h"
#include "game/player/DesktopTouchBridge.h"
#include "game/player/MouseLook.h"
#include "game/player/Player.h"
#include "game/player/ViewTurn.h"

namespace {
constexpr float kFacing = 20;  // degrees off the way within which the player walks on

float Pitch(float eulerX) { return nw::math::DeltaAngle(0, eulerX); }

// The point the view aims at on an object: the middle of what is drawn of it, else of its
// collider, else its origin.
nw::Vec3 CentreOf(const nw::GameObject& g) {
  const std::vector<nw::Renderer*> drawn = g.GetComponentsInChildren<nw::Renderer>();
  if (!drawn.empty()) {
    nw::Bounds all = drawn.front()->bounds();
    for (const nw::Renderer* r : drawn) all.Encapsulate(r->bounds());
    return all.center();
  }
  if (const auto* c = g.GetComponent<nw::Collider>()) return c->bounds().center();
  return g.transform().position();
}
}  // namespace

nw::Vec2 PlayerPilot::View() const {
  const nw::Camera* cam = player_.cam.get();
  if (!cam) return nw::Vec2(0.0f);
  // The view the mouse turns: the head's yaw and the camera's pitch, without the sway the eyes'
  // animations add on top (the wake-up's looking about), which would move the goal as it plays.
  const nw::Transform& camera = cam->transform();
  const nw::Transform* head = camera.parent() ? camera.parent()->parent() : nullptr;
  const nw::Vec3 e = nw::math::ToEuler(head ? head->rotation() * camera.localRotation() : camera.rotation());
  return nw::Vec2(Pitch(e.x), nw::math::Repeat(e.y, 360));
}

std::optional<nw::Vec2> PlayerPilot::DegreesPerPixel() const {
  const Settings* s = Settings::instance();
  const InputMode mode = player_.inputMode();
  if (mode == InputMode::Touch) {
    // The mouse slides over the look pad (DesktopTouchBridge); the pad turns by its speeds.
    const auto* bridge = player_.GetComponentInChildren<DesktopTouchBridge>(true);
    const auto* pad = player_.GetComponentInChildren<nw::TouchLookPad>(true);
    if (!bridge || !pad) return std::nullopt;
    const float sensitivity = s ? s->mouseSensitivity : bridge->mouseSensitivity;
    const bool invert = s ? s->invertMouseY : bridge->invertY;
    return nw::Vec2(pad->ySpeed * sensitivity * (invert ? 1.0f : -1.0f), pad->xSpeed * sensitivity);
  }
  if (mode != InputMode::Developer) return std::nullopt;
  // Keyboard play's mouse look: a tenth of a degree a pixel times the sensitivity; pushing the
  // mouse up (+DY) looks up.
  const auto* look = player_.GetComponent<MouseLook>();
  if (!look) return std::nullopt;
  const float sensitivity = s ? s->mouseSensitivity : look->sensitivity;
  const bool invert = s ? s->invertMouseY : look->invertY;
  return nw::Vec2((invert ? 0.1f : -0.1f) * sensitivity, 0.1f * sensitivity);
}

PlayerPilot::Step PlayerPilot::Turn(nw::Vec2 target, bool yawOnly) {
  Step step;
  if (player_.useVR && !yawOnly && player_.cam) return TurnHead(target);
  const std::optional<nw::Vec2> perPixel = DegreesPerPixel();
  if (!player_.cam || !perPixel || perPixel->x == 0 || perPixel->y == 0) {
    step.problem = yawOnly ? "walkto steers with the mouse and the walk key: developer, keyboard and touch play only"
                           : "the player's view follows neither the mouse nor a headset here";
    return step;
  }
  const nw::Vec2 view = View();
  const float pitchError = yawOnly ? 0.0f : std::clamp(target.x, -view::kMaxPitch, view::kMaxPitch) - view.x;
  const float yawError = nw::math::DeltaAngle(view.y, target.y);
  step.done = std::abs(pitchError) < kLookTolerance && std::abs(yawError) < kLookTolerance;
  // Until the player has control the motion goes nowhere; it is asked again each frame.
  if (!step.done) step.mouse = nw::Vec2(yawError / perPixel->y, pitchError / perPixel->x);
  return step;
}

PlayerPilot::Step PlayerPilot::TurnHead(nw::Vec2 target) {
  // Head tracking sets the camera's own rotation to the pose: the pose that shows the view asked
  // for is that view seen from the camera's parent.
  const nw::Transform& camera = player_.cam->transform();
  const nw::Quat parent = camera.parent() ? camera.parent()->rotation() : nw::Quat(1, 0, 0, 0);
  const float pitch = std::clamp(target.x, -89.0f, 89.0f);
  const nw::Vec3 now = nw::math::ToEuler(camera.rotation());
  Step step;
  step.done = std::abs(nw::math::DeltaAngle(now.x, pitch)) < kLookTolerance &&
              std::abs(nw::math::DeltaAngle(now.y, target.y)) < kLookTolerance;
  step.head = glm::inverse(parent) * nw::math::Euler(pitch, target.y, 0);
  return step;
}

PlayerPilot::Step PlayerPilot::Look(float pitch, float yaw) { return Turn(nw::Vec2(pitch, yaw), false); }

PlayerPilot::Step PlayerPilot::Aim(const std::string& path) {
  const nw::GameObject* target = player_.scene().Find(path);
  if (!target) {
    Step step;
    step.problem = "no active object " + path;
    return step;
  }
  const nw::Camera* cam = player_.cam.get();
  const nw::Vec3 eye = cam ? cam->transform().position() : player_.transform().position();
  const nw::Vec3 to = CentreOf(*target) - eye;
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  const float pitch = -glm::degrees(std::atan2(to.y, flat));
  const float yaw = glm::degrees(std::atan2(to.x, to.z));
  return Turn(nw::Vec2(pitch, nw::math::Repeat(yaw, 360)), false);
}

PlayerPilot::Step PlayerPilot::WalkTo(float x, float z) {
  Step step;
  const nw::Vec3 at = player_.transform().position();
  if (std::hypot(x - at.x, z - at.z) < kArrival) {
    step.done = true;
    return step;
  }
  const nw::NavigationSystem* nav = nw::NavigationSystem::Of(player_.engine());
  const auto from = nav ? nav->SamplePosition(at, 2.5f) : std::nullopt;
  const auto to = nav ? nav->SamplePosition(nw::Vec3(x, at.y, z), 2.5f) : std::nullopt;
  if (!from || !to) {
    step.problem = !nav || !nav->mesh() ? "this scene has no navigation mesh"
                   : !from              ? "the player stands off the navigation mesh"
                                        : "no walkable ground there";
    return step;
  }
  const nw::NavPath path = nav->CalculatePath(*from, *to);
  if (path.corners.empty()) {
    step.problem = "no way there over the navigation mesh";
    return step;
  }
  // The first corner not yet reached is the way to face.
  nw::Vec3 next = path.corners.back();
  for (const nw::Vec3& c : path.corners)
    if (std::hypot(c.x - at.x, c.z - at.z) > kArrival * 0.5f) {
      next = c;
      break;
    }
  const float yaw = nw::math::Repeat(glm::degrees(std::atan2(next.x - at.x, next.z - at.z)), 360);
  step = Turn(nw::Vec2(View().x, yaw), true);
  step.done = false;
  step.forward = std::abs(nw::math::DeltaAngle(View().y, yaw)) < kFacing;
  return step;
}
