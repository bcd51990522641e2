/*
 * Turns a mesh into a Bullet shape, either a hull of its vertices or a tree over its triangles.
 * Both setters go through ShapeChanged, so a registered collider is rebuilt from the new mesh or
 * mode. Scale is multiplied into every point that is added. A null result means the mesh offers
 * nothing to build from.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BulletBridge.h"

namespace nw {

namespace {
// A triangle shape that owns the triangles it points into.
struct TriangleStore {
  std::unique_ptr<btTriangleMesh> triangles;
};
// The store is the first base, so the triangles exist before the Bullet shape is constructed over
// them and outlive it on destruction.
struct OwnedTriangleMeshShape : TriangleStore, btBvhTriangleMeshShape {
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> t)
      : TriangleStore{std::move(t)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};
}  // namespace

NW_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  t.Summary(
      "Collision from a scene mesh: the triangles themselves (static scenery: walls, stairs, floors), or their "
      "convex hull when `convex` is set (the only kind a moving body may use).");
  t.Base<Collider>()
      .Field("sharedMesh", &MeshCollider::sharedMesh_)
      .Field("convex", &MeshCollider::convex_);
}

void MeshCollider::SetSharedMesh(MeshRef mesh) {
  sharedMesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vec3 scale) const {
  if (!sharedMesh_ || sharedMesh_->positions.empty()) return nullptr;
  const Mesh& m = *sharedMesh_;
  if (convex_) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once after the loop instead of at
    // every vertex.
    for (const Vec3& p : m.positions) hull->addPoint(ToBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
  }
  if (m.indices.size() < 3) return nullptr;
  auto triangles = std::make_unique<btTriangleMesh>();
  // Only whole triples count: with 7 indices the loop runs at 0 and 3, and the last index is left
  // out.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // A triangle naming a vertex past the end is dropped while the rest are kept.
    if (a >= m.positions.size() || b >= m.positions.size() || c >= m.positions.size()) continue;
    triangles->addTriangle(ToBt(m.positions[a] * scale), ToBt(m.positions[b] * scale),
                           ToBt(m.positions[c] * scale));
  }
  if (triangles->getNumTriangles() == 0) return nullptr;
  return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

}  // namespace nw
