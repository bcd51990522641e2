#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's materials, one per submesh (the
// last one for submeshes beyond the list; a mesh without submeshes uses the first).
#include "engine/render/Renderer.h"

namespace nw {

class MeshRenderer : public Renderer {
  NW_COMPONENT(MeshRenderer)
 public:
  static void Describe(TypeBuilder<MeshRenderer>& t);
  MeshRef mesh() const;
  // The mesh's box; an empty box at the origin without a mesh.
  Bounds localBounds() const override;
};

}  // namespace nw
