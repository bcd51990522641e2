#pragma once
// Which mesh an object's mesh renderer draws.
#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace nw {

class MeshFilter : public Component {
  NW_COMPONENT(MeshFilter)
 public:
  static void Describe(TypeBuilder<MeshFilter>& t);
  MeshRef mesh;
};

}  // namespace nw
