/*
 * Builds a walkable mesh from scene triangles with Recast and answers path and position queries on
 * it with Detour. NavGeometry::Add gathers world-space triangles, and Build voxelises them, cuts
 * away what the agent cannot use and hands the resulting polygons to Detour. Queries first go
 * through Locate, which ties a free point to a polygon; path search and SamplePosition both rest
 * on it. MoveAlongSurface instead starts from a location already on the mesh and returns the next
 * one, so a walker can feed each result into the next call.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace nw {

namespace {

// The longest corridor in a two-storey house at our cell size stays far below these; the node pool
// is what A* may open in one search.
constexpr int kMaxSearchNodes = 8192;
// These limits size arrays on the stack. A corridor cut off at its limit does not end at the
// target's polygon, so CalculatePath reports it as Partial.
constexpr int kMaxCorridorPolygons = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxNearbyPolygons = 256;
constexpr unsigned short kWalkFlag = 1;  // every polygon carries it: the default filter drops flag 0
// One mesh covers at most this many cells a side and in all (the grid's memory grows with the
// area; Detour keeps cell coordinates in 16 bits), and this many cells high (Recast's spans hold
// 13 bits of height). The house needs about 250 x 250 x 80.
constexpr double kMaxCellsPerSide = 8000;
constexpr double kMaxCells = 4e6;
constexpr double kMaxCellsHigh = 8000;

// Why geometry this far apart or this large cannot be one mesh, or nothing.
std::optional<std::string> GridProblem(const NavGeometry& g, const NavBuildSettings& s) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vec3& v : g.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return "navigation mesh: the walkable geometry has a point at infinity";
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Computed in double, since the difference of two large floats could overflow. At 0.1 m cells a
  // floor of 300 x 300 m is 3000 x 3000 = 9 million cells: each side is allowed, the area is not.
  // The agent's height is added because Build raises the upper bound by it.
  const double w = (static_cast<double>(hi.x) - lo.x) / s.cellSize;
  const double d = (static_cast<double>(hi.z) - lo.z) / s.cellSize;
  const double h = (static_cast<double>(hi.y) - lo.y + s.agentHeight) / s.cellHeight;
  // Written as what must hold, so the infinity or NaN that a cell size of 0 produces is refused
  // too.
  if (w <= kMaxCellsPerSide && d <= kMaxCellsPerSide && w * d <= kMaxCells && h <= kMaxCellsHigh) return std::nullopt;
  char text[256];
  std::snprintf(text, sizeof text,
                "navigation mesh: the walkable geometry spans %.6g x %.6g m and %.6g m high, more than one mesh "
                "covers (%.6g m a side, %.6g m high at %.6g m cells)",
                w * s.cellSize, d * s.cellSize, h * s.cellHeight, kMaxCellsPerSide * s.cellSize,
                kMaxCellsHigh * s.cellHeight, static_cast<double>(s.cellSize));
  return std::string(text);
}

// Owns one Recast object and frees it on each of Build's early returns.
template <class T, void (*Free)(T*)>
struct RecastPtr {
  T* p;
  explicit RecastPtr(T* ptr) : p(ptr) {}
  ~RecastPtr() { Free(p); }
  RecastPtr(const RecastPtr&) = delete;
  RecastPtr& operator=(const RecastPtr&) = delete;
  T& operator*() const { return *p; }
};

// Returns null so that a build step can fail in one statement; `error` may be null.
std::unique_ptr<NavMesh> Fail(std::string* error, const char* step) {
  if (error) *error = std::string("navigation mesh: ") + step + " failed";
  return nullptr;
}

}  // namespace

float NavPath::length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

const char* ToString(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete: return "complete";
    case NavPathStatus::Partial: return "partial";
    case NavPathStatus::Invalid: return "invalid";
  }
  return "invalid";
}

void NavGeometry::Add(const std::vector<Vec3>& positions, const std::vector<uint32_t>& tris,
                      const Mat4& toWorld, bool blocks) {
  // Taken before the new points are added: the mesh's own indices start at 0 and must be shifted
  // past the points already there.
  const int base = static_cast<int>(vertices.size());
  for (const Vec3& p : positions) vertices.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
  // A mirroring scale turns the winding inside out; keep "counter-clockwise from outside".
  const bool mirrored = glm::determinant(Mat3(toWorld)) < 0;
  // One or two indices left over at the end are ignored. `blocking` gets one entry per triangle,
  // so entry t belongs to indices 3t..3t+2.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    indices.push_back(base + static_cast<int>(tris[i]));
    indices.push_back(base + static_cast<int>(tris[i + (mirrored ? 2 : 1)]));
    indices.push_back(base + static_cast<int>(tris[i + (mirrored ? 1 : 2)]));
    blocking.push_back(blocks);
  }
}

NavMesh::~NavMesh() {
  // The query works on the mesh, so it goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// Runs the steps in a fixed order, each reading the result of the one before, and returns null
// with a message when one fails. The size check comes before any grid is allocated.
std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& s,
                                        std::string* error) {
  const int nv = static_cast<int>(geometry.vertices.size());
  const int nt = static_cast<int>(geometry.triangleCount());
  if (nt == 0) {
    if (error) *error = "navigation mesh: no walkable geometry in the scene";
    return nullptr;
  }
  if (auto problem = GridProblem(geometry, s)) {
    if (error) *error = *problem;
    return nullptr;
  }
  const float* verts = &geometry.vertices[0].x;
  // Recast reads the winding the other way round from our left-handed "counter-clockwise from
  // outside", so its up-facing test needs the triangles turned over.
  std::vector<int> tris(geometry.indices.size());
  for (int t = 0; t < nt; ++t) {
    tris[3 * t] = geometry.indices[3 * t];
    tris[3 * t + 1] = geometry.indices[3 * t + 2];
    tris[3 * t + 2] = geometry.indices[3 * t + 1];
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Rounded to the strict side, so the mesh never promises more than the agent can do. At a cell
  // height of 0.25 m, an agent of 1.8 m needs 7.2, so 8 cells of headroom, and a climb of 0.4 m
  // gives 1.6, so 1 cell.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, so they change with the cell size: 64 cells are 4 square metres at
  // 0.25 m. The detail sampling values below are world lengths instead.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;  // clearance above the highest floor
  // Flat geometry of no width (a floor scaled to 0) would make a grid of no cells, which Recast
  // does not check: give it one cell, in which nothing is walkable.
  cfg.bmax[0] = std::max(cfg.bmax[0], cfg.bmin[0] + cfg.cs);
  cfg.bmax[2] = std::max(cfg.bmax[2], cfg.bmin[2] + cfg.cs);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
  // Blocking triangles lose their walkable mark but are still rasterised, so they stand as
  // obstacles and nobody walks on top of them.
  for (int t = 0; t < nt; ++t)
    if (geometry.blocking[t]) areas[t] = RC_NULL_AREA;

  RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(error, "heightfield");
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return Fail(error, "rasterising");
  // This filter can make spans walkable again, such as kerbs and steps; the next two only take
  // away. Run later, it could bring back what they removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(error, "compacting");
  // Pulls the edges in by the agent's radius, so paths can treat the agent as a point. It must
  // come before the regions, which are built from the area that is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, "erosion");
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, "distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(error, "regions");

  RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Fail(error, "contours");
  RecastPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return Fail(error, "polygons");
  RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return Fail(error, "surface detail");
  // Tested here for a message of its own; Detour would refuse an empty mesh without saying why.
  if (poly.p->npolys == 0) {
    if (error) *error = "navigation mesh: no ground wide and high enough for the agent";
    return nullptr;
  }
  for (int i = 0; i < poly.p->npolys; ++i) poly.p->flags[i] = kWalkFlag;

  dtNavMeshCreateParams params{};
  params.verts = poly.p->verts;
  params.vertCount = poly.p->nverts;
  params.polys = poly.p->polys;
  params.polyAreas = poly.p->areas;
  params.polyFlags = poly.p->flags;
  params.polyCount = poly.p->npolys;
  params.nvp = poly.p->nvp;
  params.detailMeshes = detail.p->meshes;
  params.detailVerts = detail.p->verts;
  params.detailVertsCount = detail.p->nverts;
  params.detailTris = detail.p->tris;
  params.detailTriCount = detail.p->ntris;
  // Detour takes the agent's size in world units, not in the cells used for Recast above.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, poly.p->bmin);
  rcVcopy(params.bmax, poly.p->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail(error, "Detour data");

  std::unique_ptr<NavMesh> out(new NavMesh());
  out->settings_ = s;
  out->polygonCount_ = poly.p->npolys;
  out->mesh_ = dtAllocNavMesh();
  // On success the flag makes the mesh own `data` and free it later; on failure it is still ours
  // to free.
  if (dtStatusFailed(out->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail(error, "Detour mesh");
  }
  out->query_ = dtAllocNavMeshQuery();
  if (dtStatusFailed(out->query_->init(out->mesh_, kMaxSearchNodes))) return Fail(error, "Detour query");
  out->filter_ = std::make_unique<dtQueryFilter>();
  out->filter_->setIncludeFlags(0xffff);
  out->filter_->setExcludeFlags(0);
  return out;
}

// The query returns polygons whose bounds touch the box, in no useful order, so the nearest
// surface point is worked out for each. Nothing in the box gives nullopt.
std::optional<NavLocation> NavMesh::Locate(Vec3 p, Vec3 halfExtents) const {
  dtPolyRef refs[kMaxNearbyPolygons];
  int count = 0;
  query_->queryPolygons(&p.x, &halfExtents.x, filter_.get(), refs, &count, kMaxNearbyPolygons);
  std::optional<NavLocation> best;
  float bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    Vec3 closest;
    if (dtStatusFailed(query_->closestPointOnPoly(refs[i], &p.x, &closest.x, nullptr))) continue;
    const float d = glm::distance(p, closest);
    if (!best || d < bestDistance) {
      best = NavLocation{closest, refs[i]};
      bestDistance = d;
    }
  }
  return best;
}

// The box reaches further than the radius at its corners: with radius 1, a point at (0.9, 0, 0.9)
// lies inside but 1.27 away, hence the second test. A radius of NaN is refused like 0.
std::optional<NavLocation> NavMesh::SamplePosition(Vec3 p, float radius) const {
  if (!(radius > 0)) return std::nullopt;
  auto hit = Locate(p, Vec3(radius));
  if (!hit || glm::distance(hit->point, p) > radius) return std::nullopt;
  return hit;
}

Vec3 NavMesh::endExtents() const {
  // Wide enough to catch a point an agent radius off the eroded edge, and a body standing on the
  // floor rather than in it, but not the floor above or below.
  return Vec3(settings_.agentRadius * 2.0f, settings_.agentHeight * 0.75f, settings_.agentRadius * 2.0f);
}

// A failure at any step returns a path without corners.
NavPath NavMesh::CalculatePath(Vec3 from, Vec3 to) const {
  NavPath path;
  const auto start = Locate(from, endExtents());
  const auto end = Locate(to, endExtents());
  if (!start || !end) return path;
  dtPolyRef corridor[kMaxCorridorPolygons];
  int corridorSize = 0;
  const dtStatus found = query_->findPath(start->polygon, end->polygon, &start->point.x, &end->point.x,
                                          filter_.get(), corridor, &corridorSize, kMaxCorridorPolygons);
  if (dtStatusFailed(found) || corridorSize == 0) return path;
  Vec3 goal = end->point;
  // When the target cannot be reached, Detour gives the corridor to the polygon it found nearest.
  // The path then ends at the point of that polygon closest to the target.
  const bool reached = corridor[corridorSize - 1] == end->polygon;
  if (!reached) query_->closestPointOnPoly(corridor[corridorSize - 1], &end->point.x, &goal.x, nullptr);

  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(query_->findStraightPath(&start->point.x, &goal.x, corridor, corridorSize, corners,
                                              nullptr, nullptr, &cornerCount, kMaxCorners, 0)) ||
      cornerCount == 0)
    return path;
  path.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i)
    path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  // Complete needs both signs: the corridor ends in the target's polygon and the search did not
  // report a partial result.
  path.status = reached && !dtStatusDetail(found, DT_PARTIAL_RESULT) ? NavPathStatus::Complete
                                                                      : NavPathStatus::Partial;
  return path;
}

float NavMesh::SurfaceHeight(uint32_t polygon, Vec3 p, float fallback) const {
  float h = fallback;
  if (dtStatusFailed(query_->getPolyHeight(polygon, &p.x, &h))) return fallback;
  return h;
}

// Slides from a known location toward the target and stops at the mesh's edge. `from.polygon` must
// belong to this mesh; if the move fails, `from` comes back unchanged.
NavLocation NavMesh::MoveAlongSurface(const NavLocation& from, Vec3 target) const {
  dtPolyRef visited[32];
  int visitedCount = 0;
  NavLocation out = from;
  if (dtStatusFailed(query_->moveAlongSurface(from.polygon, &from.point.x, &target.x, filter_.get(),
                                              &out.point.x, visited, &visitedCount, 32)) ||
      visitedCount == 0)
    return from;
  out.polygon = visited[visitedCount - 1];
  // Detour does not fit the moved point to the surface height, so it is read from the polygon the
  // move ended in.
  out.point.y = SurfaceHeight(out.polygon, out.point, out.point.y);
  return out;
}

}  // namespace nw
