/*
 * Registers the component that holds an object's mesh reference; MeshRenderer::mesh() reads it
 * from there.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) {
  t.Summary("Which mesh an object's mesh renderer draws.");
  t.Field("mesh", &MeshFilter::mesh)
      .Means("the mesh the object's MeshRenderer draws");
}

}  // namespace nw
