/*
 * Builds box objects in a test world with one call and gives tests short access to its physics.
 */
#pragma once
// Small scenes built in code for the physics tests.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace nw::test {

// The box is centred on pos and size holds full edge lengths: height 1 at y=-0.5 puts the top at
// 0.
inline BoxCollider* AddBox(TestWorld& w, const std::string& name, Vec3 pos, Vec3 size,
                           int layer = 0, bool trigger = false) {
  GameObject* g = w.Create(name);
  g->SetLayer(layer);
  g->transform().SetPosition(pos);
  auto* box = g->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

inline PhysicsWorld& Physics(TestWorld& w) { return *PhysicsWorld::Of(w.engine()); }

}  // namespace nw::test
