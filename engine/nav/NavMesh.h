#pragma once
// The walkable surface of a level, built by Recast from triangles and searched with Detour.
// Built once per scene; every query is synchronous.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace nw {

// The agent the mesh is made for, and the voxel grid it is cut from.
struct NavBuildSettings {
  float agentRadius = 0.3f;   // walls and edges are pulled in by this much
  float agentHeight = 1.8f;   // the clearance needed under ceilings
  float maxClimb = 0.35f;     // a step up or down the agent takes
  float maxSlope = 45.0f;     // degrees; steeper surfaces are not walkable
  float cellSize = 0.1f;      // horizontal voxel size
  float cellHeight = 0.05f;   // vertical voxel size
};

// Triangles in world space. Walkable triangles become ground where they are flat enough; blocking
// ones only take space away (walls, furniture).
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;         // three a triangle, counter-clockwise seen from outside
  std::vector<bool> blocking;       // one per triangle
  void Add(const std::vector<Vec3>& positions, const std::vector<uint32_t>& tris, const Mat4& toWorld,
           bool blocks);
  size_t triangleCount() const { return indices.size() / 3; }
};

// A point on the mesh and the polygon under it.
struct NavLocation {
  Vec3 point{0.0f};
  uint32_t polygon = 0;
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Null, with the reason in `error`, when the geometry holds no walkable ground.
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                        std::string* error = nullptr);

  const NavBuildSettings& settings() const { return settings_; }
  int polygonCount() const { return polygonCount_; }

  // The mesh point nearest to `p` in straight-line distance, over every floor, if one lies within
  // `radius`.
  std::optional<NavLocation> SamplePosition(Vec3 p, float radius) const;
  // The polygon in a box of `halfExtents` around `p` whose surface lies nearest to it.
  std::optional<NavLocation> Locate(Vec3 p, Vec3 halfExtents) const;
  // From `from` to `to`; both ends are looked for on the mesh close around them.
  NavPath CalculatePath(Vec3 from, Vec3 to) const;
  // Slides from a mesh location toward `target` over the surface, staying on the mesh; the height
  // of the result is that of the surface.
  NavLocation MoveAlongSurface(const NavLocation& from, Vec3 target) const;

  // How far around a path end the mesh is searched.
  Vec3 endExtents() const;

 private:
  NavMesh() = default;
  float SurfaceHeight(uint32_t polygon, Vec3 p, float fallback) const;

  NavBuildSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  int polygonCount_ = 0;
};

}  // namespace nw
