/*
 * Registers the marker that supplies an object's mesh to the navigation build, with a box as its
 * default shape.
 */
#include "engine/nav/NavWalkable.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(NavWalkable)

void NavWalkable::Describe(TypeBuilder<NavWalkable>& t) {
  t.Summary(
      "Marks an object whose mesh, where it is flat enough, is ground for the navigation mesh: floors, and stairs "
      "laid as ramps.");
  t.Field("mesh", &NavWalkable::mesh).Field("blocking", &NavWalkable::blocking);
}

// If no box is found, mesh stays null and CollectGeometry looks for one again.
void NavWalkable::Awake() {
  if (mesh) return;
  if (auto* library = MeshLibrary::Of(engine())) mesh = library->Find("Box");
}

}  // namespace nw
