#pragma once
// Turns a signed distance field into a closed triangle mesh: one vertex in every grid cell the
// surface passes through, one quad across every grid edge it cuts. The surface of a field that is
// positive all around the box's border comes out watertight, without holes.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace nightwake::figuregen {

struct Surface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;   // outward, from the field's gradient
  std::vector<uint32_t> indices;    // three a triangle, counter-clockwise seen from outside
};

using Field = std::function<float(glm::vec3)>;

Surface Polygonise(const Field& field, glm::vec3 min, glm::vec3 max, float cell);

}  // namespace nightwake::figuregen
