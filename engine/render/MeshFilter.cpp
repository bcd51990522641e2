#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh); }

}  // namespace nw
