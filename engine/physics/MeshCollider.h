#pragma once
// Collision from a scene mesh: the triangles themselves (static scenery: walls, stairs, floors),
// or their convex hull when `convex` is set (the only kind a moving body may use).
#include "engine/physics/Collider.h"

namespace nw {

class MeshCollider : public Collider {
  NW_COMPONENT(MeshCollider)

 public:
  static void Describe(TypeBuilder<MeshCollider>& t);
  const MeshRef& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(MeshRef mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

 private:
  MeshRef sharedMesh_;
  bool convex_ = false;
};

}  // namespace nw
