#pragma once
// A small two-storey house made in code for the navigation tests:
//   ground floor  x -10..10, z -5..5, top at y 0
//   upper floor   x   0..10, z -5..5, top at y 3 (the ground floor runs on beneath it)
//   stairs        a ramp along +X from (-6, 0) up to (0, 3), z -5..-3
//   island        x -2..2, z 18..22, top at y 0: ground no path reaches
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/nav/NavWalkable.h"
#include "tests/support/TestWorld.h"

namespace nw::test {

inline GameObject* AddSlab(TestWorld& world, const std::string& name, Vec3 center, Vec3 size,
                           Quat rotation = Quat(1, 0, 0, 0), bool blocking = false) {
  GameObject* g = world.Create(name);
  g->transform().SetPositionAndRotation(center, rotation);
  g->transform().SetLocalScale(size);
  g->AddComponent<NavWalkable>()->blocking = blocking;
  return g;
}

inline void BuildTwoFloorHouse(TestWorld& world) {
  AddSlab(world, "GroundFloor", {0, -0.1f, 0}, {20, 0.2f, 10});
  AddSlab(world, "UpperFloor", {5, 2.9f, 0}, {10, 0.2f, 10});
  const float rise = 3, run = 6;
  const float angle = std::atan2(rise, run);
  const Quat tilt = glm::angleAxis(angle, Vec3(0, 0, 1));  // +X end up
  const Vec3 topMiddle(-run / 2, rise / 2, -4);
  const Vec3 normal = tilt * Vec3(0, 1, 0);
  // A little longer than the slope so its ends tuck under the floors it joins.
  AddSlab(world, "Stairs", topMiddle - normal * 0.1f, {std::hypot(rise, run) + 0.2f, 0.2f, 2}, tilt);
  AddSlab(world, "Island", {0, -0.1f, 20}, {4, 0.2f, 4});
}

}  // namespace nw::test
