#include "tools/figuregen/SurfaceNets.h"

#include <cmath>
#include <cstdint>

namespace nightwake::figuregen {

namespace {

glm::vec3 Gradient(const Field& f, glm::vec3 p) {
  const float e = 1e-3f;
  return glm::vec3(f(p + glm::vec3(e, 0, 0)) - f(p - glm::vec3(e, 0, 0)), f(p + glm::vec3(0, e, 0)) - f(p - glm::vec3(0, e, 0)),
                   f(p + glm::vec3(0, 0, e)) - f(p - glm::vec3(0, 0, e))) /
         (2 * e);
}

}  // namespace

Surface Polygonise(const Field& field, glm::vec3 min, glm::vec3 max, float cell) {
  const glm::ivec3 n = glm::ivec3(glm::ceil((max - min) / cell)) + 1;  // grid points a side
  auto at = [&](int x, int y, int z) { return min + glm::vec3(x, y, z) * cell; };
  auto id = [&](int x, int y, int z) { return (static_cast<size_t>(z) * n.y + y) * n.x + x; };
  std::vector<float> value(static_cast<size_t>(n.x) * n.y * n.z);
  for (int z = 0; z < n.z; ++z)
    for (int y = 0; y < n.y; ++y)
      for (int x = 0; x < n.x; ++x) value[id(x, y, z)] = field(at(x, y, z));

  // A vertex for every cell with corners on both sides: the mean of where its edges cross,
  // then pulled onto the surface along the gradient.
  Surface s;
  std::vector<int32_t> vertexOf(value.size(), -1);  // by the cell's lowest corner
  static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int z = 0; z + 1 < n.z; ++z)
    for (int y = 0; y + 1 < n.y; ++y)
      for (int x = 0; x + 1 < n.x; ++x) {
        float v[8];
        glm::vec3 p[8];
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          const int cx = x + (c & 1), cy = y + ((c >> 1) & 1), cz = z + ((c >> 2) & 1);
          v[c] = value[id(cx, cy, cz)];
          p[c] = at(cx, cy, cz);
          inside += v[c] < 0;
        }
        if (inside == 0 || inside == 8) continue;
        glm::vec3 sum(0.0f);
        int crossings = 0;
        for (const auto& e : kEdges) {
          const float a = v[e[0]], b = v[e[1]];
          if ((a < 0) == (b < 0)) continue;
          sum += p[e[0]] + (p[e[1]] - p[e[0]]) * (a / (a - b));
          ++crossings;
        }
        glm::vec3 q = sum / static_cast<float>(crossings);
        for (int step = 0; step < 2; ++step) {
          const glm::vec3 g = Gradient(field, q);
          const float g2 = glm::dot(g, g);
          if (g2 > 1e-8f) q -= g * (field(q) / g2);
        }
        // Kept inside its cell, so neighbouring vertices never cross over each other.
        q = glm::clamp(q, p[0], p[7]);
        vertexOf[id(x, y, z)] = static_cast<int32_t>(s.positions.size());
        s.positions.push_back(q);
        const glm::vec3 g = Gradient(field, q);
        s.normals.push_back(glm::dot(g, g) > 0 ? glm::normalize(g) : glm::vec3(0, 1, 0));
      }

  // A quad for every grid edge the surface cuts, joining the four cells around that edge.
  // Turned to face `outward` (from the inside end of the cut edge to the outside end), then split
  // along its shorter diagonal; both halves keep the quad's turn, so neighbours meet edge to edge.
  auto quad = [&](uint32_t v[4], glm::vec3 outward) {
    const glm::vec3 turn = glm::cross(s.positions[v[2]] - s.positions[v[0]], s.positions[v[3]] - s.positions[v[1]]);
    if (glm::dot(turn, outward) < 0) std::swap(v[1], v[3]);
    if (glm::length(s.positions[v[0]] - s.positions[v[2]]) <= glm::length(s.positions[v[1]] - s.positions[v[3]]))
      s.indices.insert(s.indices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    else
      s.indices.insert(s.indices.end(), {v[0], v[1], v[3], v[1], v[2], v[3]});
  };
  for (int z = 1; z + 1 < n.z; ++z)
    for (int y = 1; y + 1 < n.y; ++y)
      for (int x = 1; x + 1 < n.x; ++x) {
        const bool here = value[id(x, y, z)] < 0;
        // Along x: the cells around the edge share corners (y-1..y, z-1..z).
        auto cellsAround = [&](int axis, uint32_t out[4]) {
          static const int kOffsets[4][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
          for (int i = 0; i < 4; ++i) {
            glm::ivec3 c(x, y, z);
            c[(axis + 1) % 3] += kOffsets[i][0];
            c[(axis + 2) % 3] += kOffsets[i][1];
            const int32_t v = vertexOf[id(c.x, c.y, c.z)];
            if (v < 0) return false;
            out[i] = static_cast<uint32_t>(v);
          }
          return true;
        };
        for (int axis = 0; axis < 3; ++axis) {
          glm::ivec3 next(x, y, z);
          next[axis] += 1;
          if (here == (value[id(next.x, next.y, next.z)] < 0)) continue;
          uint32_t v[4];
          glm::vec3 outward(0.0f);
          outward[axis] = here ? 1.0f : -1.0f;
          if (cellsAround(axis, v)) quad(v, outward);
        }
      }
  return s;
}

}  // namespace nightwake::figuregen
