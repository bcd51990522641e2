#pragma once
// Draws a skinned mesh bent by its skeleton. The bones are scene objects below this one, named as
// the mesh's bones (the figure prefabs hold them; animators pose them like any child). The bone
// matrices are worked out only when someone draws or asks, so a headless game spends nothing here.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace nw {

class SkinnedMeshRenderer : public Renderer {
  NW_COMPONENT(SkinnedMeshRenderer)
 public:
  static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);

  MeshRef mesh;  // a mesh with bones and weights

  // Per bone of the mesh, in this object's space: the bone's placement now times its inverse
  // bind matrix. A bone with no object stays in its rest pose.
  const std::vector<Mat4>& BoneMatrices() const;
  // The box around the mesh as posed now: each bone's share of the vertices, carried by the bone.
  Bounds localBounds() const override;

 private:
  void FindBones() const;
  mutable std::vector<Bounds> boneBoxes_;  // per bone, the vertices it leads, in its rest space
  mutable std::vector<Ref<GameObject>> bones_;
  mutable const Mesh* bonesOf_ = nullptr;  // the mesh bones_ was found for
  mutable std::vector<Mat4> matrices_;
};

// The vertices of `mesh` bent by `boneMatrices` (as BoneMatrices gives them): the same sum of
// weighted bone matrices the renderer's skinned vertex path takes.
void SkinPositions(const Mesh& mesh, const std::vector<Mat4>& boneMatrices, std::vector<Vec3>& out);

}  // namespace nw
