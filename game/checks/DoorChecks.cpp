// The hinge rule: a door's object is its hinge, standing at one jamb of the doorway, turned so
// that its +X runs along the opening, with the leaf beside it on +X (the Door prefab's Leaf sits
// at x 0.48 for a 1 m doorway). The closed leaf then spans the opening from jamb to jamb, and
// both its ends meet the wall. A door whose leaf is centred on its object turns about its middle
// and blocks the doorway; one turned 90 degrees the wrong way stands in the room beside an open
// doorway, so the player walks past its lock.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChecks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objDoor.h"

namespace {

// How far beyond each end of the closed leaf the wall is looked for, and how big a probe.
constexpr float kReach = 0.12f;
constexpr float kProbe = 0.005f;

struct Leaf {
  nw::BoxCollider* box = nullptr;
  nw::Vec3 min{0.0f}, max{0.0f};  // its extent in the door's space: +X from the hinge along the leaf
};

// The largest solid box in the door's hierarchy, measured in the door's own space.
Leaf FindLeaf(const nw::GameObject& door) {
  Leaf leaf;
  float largest = 0;
  for (nw::BoxCollider* box : door.GetComponentsInChildren<nw::BoxCollider>(true)) {
    if (box->isTrigger()) continue;
    const nw::Transform& t = box->gameObject().transform();
    const nw::Vec3 size = box->size() * t.lossyScale();
    const float volume = std::abs(size.x * size.y * size.z);
    if (volume <= largest) continue;
    largest = volume;
    leaf.box = box;
    leaf.min = nw::Vec3(1e30f);
    leaf.max = nw::Vec3(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
      const nw::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const nw::Vec3 p = door.transform().InverseTransformPoint(t.TransformPoint(box->center() + sign * box->size()));
      leaf.min = glm::min(leaf.min, p);
      leaf.max = glm::max(leaf.max, p);
    }
  }
  return leaf;
}

bool SolidAt(nw::PhysicsWorld& physics, const nw::GameObject& door, nw::Vec3 local) {
  for (nw::Collider* c : physics.OverlapSphere(door.transform().TransformPoint(local), kProbe))
    if (!c->gameObject().transform().IsChildOf(door.transform())) return true;
  return false;
}

// Whether the wall goes on beyond the leaf's end at `x`, on both of its faces: a leaf that only
// touches a wall's corner (a door turned along the passage, hinged at the jamb) does not meet it.
bool MeetsWall(nw::PhysicsWorld& physics, const nw::GameObject& door, const Leaf& leaf, float x) {
  const float y = 0.5f * (leaf.min.y + leaf.max.y);
  return SolidAt(physics, door, {x, y, leaf.min.z}) && SolidAt(physics, door, {x, y, leaf.max.z});
}

bool Locked(const nw::GameObject& door) {
  const auto* lock = door.GetComponent<Interactable>();
  return lock && (lock->locked() || !lock->itemName.empty() || lock->stageNumber > 0);
}

void CheckDoor(const objDoor& door, nw::PhysicsWorld* physics, nw::CheckReport& report) {
  const nw::GameObject& g = door.gameObject();
  const bool zUp = door.rotationOrientation == objDoor::RotOrient::ZAxisUp;
  const nw::Vec3 axis = g.transform().TransformDirection(zUp ? nw::Vec3(0, 0, 1) : nw::Vec3(0, 1, 0));
  if (std::abs(axis.y) < 0.9f) {
    report.Refuse(&g, std::string("it turns about its local ") + (zUp ? "Z" : "Y") +
                          ", which does not point up: it would swing out of its doorway; stand the door upright or "
                          "set rotationOrientation to " + (zUp ? "0 (Y up)" : "1 (a model with Z up)"));
    return;
  }
  const Leaf leaf = FindLeaf(g);
  if (!leaf.box) return;  // no solid box to judge by
  const float width = leaf.max.x - leaf.min.x;
  const bool hingeAtAnEnd = std::min(std::abs(leaf.min.x), std::abs(leaf.max.x)) <= 0.25f * width;
  if (!hingeAtAnEnd) {
    report.Refuse(&g, "the object is the door's hinge, but its leaf '" + leaf.box->gameObject().path() + "' reaches " +
                          nw::ShortNumber(-leaf.min.x) + " m to one side of it and " + nw::ShortNumber(leaf.max.x) +
                          " m to the other: it would turn about its middle and block the doorway; put the object at "
                          "the jamb with the leaf beside it on +X (the Door prefab's Leaf sits at x 0.48)");
    return;
  }
  // Colliders of switched-off objects are not in the world: nothing to probe against.
  if (!physics || !g.activeInHierarchy()) return;
  const bool atHinge = MeetsWall(*physics, g, leaf, leaf.min.x - kReach);
  const bool atFar = MeetsWall(*physics, g, leaf, leaf.max.x + kReach);
  if (!atHinge && !atFar) {
    const std::string what =
        "neither end of its closed leaf meets a wall: it stands beside its doorway, not in it (turned 90 degrees "
        "the wrong way?); turn it so that its +X runs along the opening, from jamb to jamb";
    if (Locked(g)) report.Refuse(&g, what + ", or the player walks past its lock");
    else report.Warn(&g, what);
  } else if (!atHinge || !atFar) {
    report.Warn(&g, std::string("the ") + (atHinge ? "far" : "hinge") +
                        " end of its closed leaf meets no wall: a gap is left beside the door; move it so that the "
                        "leaf spans the opening from jamb to jamb");
  }
}

const bool registered = nw::RegisterSceneCheck([](const nw::Scene& scene, nw::CheckReport& report) {
  nw::PhysicsWorld* physics = nw::PhysicsWorld::Of(scene.engine());
  for (const objDoor* door : scene.FindObjectsOfType<objDoor>(true)) CheckDoor(*door, physics, report);
});

}  // namespace
