// Geometry that one mesh cannot cover (floors kilometres apart, points at infinity, huge or very
// high boxes) is refused with a message before Recast sees it, never a crash or an assertion;
// the house and a floor at the edge of the world still build.
#include <gtest/gtest.h>

#include <limits>

#include "engine/nav/NavMesh.h"

namespace nw::test {
namespace {

// A flat floor of `size` metres centred at `centre`, as two up-facing triangles.
void AddFloor(NavGeometry& g, Vec3 centre, Vec3 size) {
  const std::vector<Vec3> corners = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
  Mat4 m = glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), size);
  g.Add(corners, {0, 2, 1, 0, 3, 2}, m, false);
}

struct LimitCase {
  const char* what;
  std::vector<std::pair<Vec3, Vec3>> floors;  // centre, size
  const char* messageStart;                   // null: builds
};

TEST(NavBuildLimits, GeometryOneMeshCannotCoverIsRefusedWithAMessage) {
  const float inf = std::numeric_limits<float>::infinity();
  const LimitCase cases[] = {
      {"two floors 10 km apart", {{{0, 0, 0}, {10, 1, 10}}, {{10000, 0, 0}, {10, 1, 10}}},
       "navigation mesh: the walkable geometry spans 10010 x 10 m and 1.8 m high, more than one mesh covers"},
      {"a floor at x = infinity (1e308 read as a float)", {{{0, 0, 0}, {10, 1, 10}}, {{inf, 0, 0}, {10, 1, 10}}},
       "navigation mesh: the walkable geometry has a point at infinity"},
      {"a floor of huge scale", {{{0, 0, 0}, {3e38f, 1, 3e38f}}}, "navigation mesh: the walkable geometry spans"},
      {"floors at heights 0 and 65535", {{{0, 0, 0}, {10, 1, 10}}, {{0, 65535, 0}, {10, 1, 10}}},
       "navigation mesh: the walkable geometry spans 10 x 10 m and 65536.8 m high"},
      // Found by the fuzzer: a grid of no cells crashed Recast's rasteriser.
      {"a floor scaled to no width", {{{0, 0, 0}, {0, 1, 5}}}, "navigation mesh: no ground wide and high enough"},
      {"a floor scaled to no depth", {{{0, 0, 0}, {5, 1, 0}}}, "navigation mesh: no ground wide and high enough"},
      {"a house-sized floor", {{{0, 0, 0}, {30, 1, 30}}}, nullptr},
      {"a floor at the edge of the world", {{{9990, 0, -9990}, {20, 1, 20}}}, nullptr},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    NavGeometry g;
    for (const auto& [centre, size] : c.floors) AddFloor(g, centre, size);
    std::string error;
    auto mesh = NavMesh::Build(g, NavBuildSettings{}, &error);
    if (!c.messageStart) {
      ASSERT_NE(mesh, nullptr) << error;
      EXPECT_GT(mesh->polygonCount(), 0);
      continue;
    }
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(error.rfind(c.messageStart, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace nw::test
