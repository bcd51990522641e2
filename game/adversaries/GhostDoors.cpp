// Doors in the ghost's way: she opens a closed, unlocked door she is allowed through and shuts
// it behind her once she is past. Doors are reached by their type names, so this side knows
// only their fields and operations: objDoor (doorStatus, moving, _EnemyCanOpen, Action, Action2)
// and Interactable (locked).
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/adversaries/Ghost.h"

namespace {
constexpr float kDoorRayHeight = 1.0f;
constexpr float kDoorRayLength = 2.3f;
// Past the door this far (horizontally), she shuts it.
constexpr float kCloseBehind = 2.1f;

bool BoolField(const nw::Component& c, const char* field, bool fallback) {
  const auto v = nw::GetField(c, field);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

// The door the ray touched: the object hit, or the nearest one above it when the collider sits on
// a part of the door (its leaf).
nw::GameObject* DoorObject(nw::GameObject* hit) {
  for (nw::GameObject* g = hit; g; g = g->parent())
    if (g->CompareTag("Interactable") && g->GetComponent("objDoor") && g->GetComponent("Interactable"))
      return g;
  return nullptr;
}
}  // namespace

void Ghost::CheckDoor() {
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!physics) return;
  nw::RaycastHit hit;
  const nw::Vec3 from = transform().position() + nw::Vec3(0, kDoorRayHeight, 0);
  if (!physics->Raycast(from, transform().forward(), hit, kDoorRayLength, nw::layers::kDefaultRaycastLayers))
    return;
  nw::GameObject* g = DoorObject(hit.gameObject);
  if (!g) return;
  nw::Component* door = g->GetComponent("objDoor");
  const nw::Component* lock = g->GetComponent("Interactable");
  const auto status = nw::GetField(*door, "doorStatus");
  const bool closed = status && status->is_number_integer() && status->get<int>() == 0;
  if (!BoolField(*door, "_EnemyCanOpen", false) || !closed || DoorListed(door) ||
      BoolField(*lock, "locked", true))
    return;
  _DoorsWaitingForCloseList.emplace_back(door);
  const nw::Vec3 p = transform().position();
  nw::Call(*door, "Action", nw::Json::array({nw::Json::array({p.x, p.y, p.z}), false, false}));
  StartRoutine(CloseDoor(nw::Ref<nw::Component>(door)));
}

nw::Routine Ghost::CloseDoor(nw::Ref<nw::Component> door) {
  if (!door) {
    co_await nw::NextFrame();
    co_return;
  }
  // A door may be destroyed at any frame of the wait: look again every time.
  while (door && BoolField(*door, "moving", false)) co_await nw::NextFrame();
  bool closed = false;
  while (!closed) {
    if (!door) {
      Unlist(nullptr);
      co_return;
    }
    nw::Vec3 at = door->transform().position();
    const nw::Vec3 here = transform().position();
    at.y = here.y;
    if (glm::distance(here, at) > kCloseBehind) {
      nw::Invoke(*door, "Action2");
      Unlist(door.get());
      closed = true;
    }
    co_await nw::NextFrame();
  }
  co_await nw::NextFrame();
}

bool Ghost::DoorListed(const nw::Component* door) const {
  return std::any_of(_DoorsWaitingForCloseList.begin(), _DoorsWaitingForCloseList.end(),
                     [door](const nw::Ref<nw::Component>& d) { return d.get() == door; });
}

// Drops `door` and any door that no longer exists.
void Ghost::Unlist(const nw::Component* door) {
  std::erase_if(_DoorsWaitingForCloseList,
                [door](const nw::Ref<nw::Component>& d) { return !d || d.get() == door; });
}
