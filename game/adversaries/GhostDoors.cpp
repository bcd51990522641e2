// Doors in the ghost's way: she opens a closed, unlocked door she is allowed through and shuts
// it behind her once she is past.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/adversaries/Ghost.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objDoor.h"

namespace {
constexpr float kDoorRayHeight = 1.0f;
constexpr float kDoorRayLength = 2.3f;
// Past the door this far (horizontally), she shuts it.
constexpr float kCloseBehind = 2.1f;
}  // namespace

void Ghost::CheckDoor() {
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!physics) return;
  nw::RaycastHit hit;
  const nw::Vec3 from = transform().position() + nw::Vec3(0, kDoorRayHeight, 0);
  if (!physics->Raycast(from, transform().forward(), hit, kDoorRayLength, nw::layers::kDefaultRaycastLayers))
    return;
  objDoor* door = objDoor::Of(hit.gameObject);
  if (!door) return;
  const Interactable* lock = door->GetComponent<Interactable>();
  if (!door->enemyCanOpen || door->doorStatus != objDoor::DoorStatus::Closed || DoorListed(door) || (lock && lock->locked()))
    return;
  doorsWaitingForCloseList.emplace_back(door);
  door->Action(transform().position(), false, false);
  StartRoutine(CloseDoor(door));
}

nw::Routine Ghost::CloseDoor(nw::Ref<objDoor> door) {
  if (!door) {
    co_await nw::NextFrame();
    co_return;
  }
  // A door may be destroyed at any frame of the wait: look again every time.
  while (door && door->moving) co_await nw::NextFrame();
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
      door->Action2();
      Unlist(door.get());
      closed = true;
    }
    co_await nw::NextFrame();
  }
  co_await nw::NextFrame();
}

bool Ghost::DoorListed(const objDoor* door) const {
  return std::any_of(doorsWaitingForCloseList.begin(), doorsWaitingForCloseList.end(),
                     [door](const nw::Ref<objDoor>& d) { return d.get() == door; });
}

// Drops `door` and any door that no longer exists.
void Ghost::Unlist(const objDoor* door) {
  std::erase_if(doorsWaitingForCloseList,
                [door](const nw::Ref<objDoor>& d) { return !d || d.get() == door; });
}
