#pragma once
// Marks an object whose mesh, where it is flat enough, is ground for the navigation mesh: floors,
// and stairs laid as ramps. A blocking one only takes room away (walls, furniture). Door leaves
// carry none, so a closed door never cuts the ghost's paths.
#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace nw {

class NavWalkable : public Component {
  NW_COMPONENT(NavWalkable)
 public:
  static void Describe(TypeBuilder<NavWalkable>& t);
  void Awake() override;

  MeshRef mesh;           // taken in the object's world placement; a unit box by default
  bool blocking = false;  // walls and furniture: never ground themselves
};

}  // namespace nw
