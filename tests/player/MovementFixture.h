#pragma once
// A floor and a walking body for the movement tests: the capsule, the body controller, the three
// input drivers (only the named one enabled) and the head > eyes > camera chain, without the
// player hub, so the capsule is live from the first frame.
#include <string>

#include "engine/input/Input.h"
#include "game/player/ControllerMovement.h"
#include "game/player/RBCharacterController.h"
#include "game/player/TouchMovement.h"
#include "game/player/VRMovement.h"
#include "tests/support/TestWorld.h"

namespace nw::test {

struct BodyOptions {
  std::string driver = "TouchMovement";  // the one enabled driver
  std::string bodyFields;                // extra members of the body controller
  std::string driverFields;              // extra members of the enabled driver
  Vec3 start{0, 0.95f, 0};
  std::string extraObjects;              // more scene objects, each followed by a comma
};

struct Body {
  GameObject* object = nullptr;
  RBCharacterController* rbcc = nullptr;
  TouchMovement* touch = nullptr;
  ControllerMovement* keys = nullptr;
  VRMovement* gaze = nullptr;
};

// Loads the scene; the body controller starts active.
Body LoadBody(TestWorld& world, const BodyOptions& o = {});
// Horizontal speed over `seconds`, calling `each` before every frame.
template <class F>
Vec3 MeasureVelocity(TestWorld& world, const Body& b, double seconds, F each) {
  const int frames = static_cast<int>(seconds / TestWorld::kDt);
  const Vec3 from = b.object->transform().position();
  for (int i = 0; i < frames; ++i) {
    each();
    world.Step();
  }
  Vec3 d = b.object->transform().position() - from;
  d.y = 0;
  return d / static_cast<float>(frames * TestWorld::kDt);
}

}  // namespace nw::test
