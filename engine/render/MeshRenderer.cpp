/*
 * Finds the mesh to draw through the MeshFilter on the same object, asking afresh on each call, so
 * a swapped mesh shows up without any notice to the renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/MeshFilter.h"

namespace nw {

NW_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Summary(
      "Draws the mesh of the object's MeshFilter with the renderer's materials, one per submesh (the last one for "
      "submeshes beyond the list; a mesh without submeshes uses the first).");
  t.Base<Renderer>();
}

MeshRef MeshRenderer::mesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->mesh : nullptr;
}

Bounds MeshRenderer::localBounds() const {
  // Null both without a filter and with an empty one.
  MeshRef m = mesh();
  return m ? m->bounds : Bounds{};
}

}  // namespace nw
