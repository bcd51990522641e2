#include "engine/render/SkinnedMeshRenderer.h"

#include <functional>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace nw {

NW_REGISTER_COMPONENT(SkinnedMeshRenderer)

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.Summary("Draws a skinned mesh bent by its skeleton: the bones are the objects below it named as the mesh's bones.");
  t.Base<Renderer>().Field("mesh", &SkinnedMeshRenderer::mesh).Means("the skinned mesh it draws");
}

void SkinnedMeshRenderer::FindBones() const {
  if (bonesOf_ == mesh.get() && bones_.size() == (mesh ? mesh->bones.size() : 0)) return;
  bonesOf_ = mesh.get();
  boneBoxes_.clear();
  bones_.assign(mesh ? mesh->bones.size() : 0, nullptr);
  if (!mesh) return;
  // Depth first below this object; the first object of a bone's name poses it.
  std::function<void(const Transform&)> visit = [&](const Transform& t) {
    for (Transform* child : t.children()) {
      for (size_t i = 0; i < mesh->bones.size(); ++i)
        if (!bones_[i] && mesh->bones[i].name == child->gameObject().name()) bones_[i] = &child->gameObject();
      visit(*child);
    }
  };
  visit(transform());
}

const std::vector<Mat4>& SkinnedMeshRenderer::BoneMatrices() const {
  FindBones();
  const size_t n = mesh ? mesh->bones.size() : 0;
  matrices_.assign(n, Mat4(1.0f));
  const Mat4 toLocal = transform().worldToLocalMatrix();
  for (size_t i = 0; i < n; ++i)
    if (const GameObject* o = bones_[i].get())
      matrices_[i] = toLocal * o->transform().localToWorldMatrix() * mesh->bones[i].inverseBind;
  return matrices_;
}

Bounds SkinnedMeshRenderer::localBounds() const {
  if (!mesh || mesh->bones.empty()) return mesh ? mesh->bounds : Bounds{};
  const std::vector<Mat4>& m = BoneMatrices();
  if (boneBoxes_.size() != m.size()) {
    // Each vertex counts for the bone that weighs most on it; a bone's box is kept in the bone's
    // own space at rest, where the mesh's vertices go through its inverse bind matrix.
    boneBoxes_.assign(m.size(), Bounds{Vec3(1e30f), Vec3(-1e30f)});  // empty until a vertex comes
    for (size_t v = 0; v < mesh->positions.size() && v < mesh->boneIndices.size() && v < mesh->boneWeights.size(); ++v) {
      const Vec4& w = mesh->boneWeights[v];
      int k = 0;
      for (int i = 1; i < 4; ++i)
        if (w[i] > w[k]) k = i;
      const size_t bone = mesh->boneIndices[v][k];
      if (bone >= m.size()) continue;
      const Vec3 p = Vec3(mesh->bones[bone].inverseBind * Vec4(mesh->positions[v], 1.0f));
      boneBoxes_[bone].Encapsulate(p);
    }
  }
  Bounds b;
  bool any = false;
  for (size_t i = 0; i < m.size(); ++i) {
    if (boneBoxes_[i].min.x > boneBoxes_[i].max.x) continue;  // a bone leading no vertex
    // The bone's matrix times its bind placement: the bone's space now.
    const Bounds placed = boneBoxes_[i].Transformed(m[i] * glm::inverse(mesh->bones[i].inverseBind));
    if (!any) b = placed, any = true;
    b.Encapsulate(placed);
  }
  return any ? b : mesh->bounds;
}

void SkinPositions(const Mesh& mesh, const std::vector<Mat4>& boneMatrices, std::vector<Vec3>& out) {
  out.resize(mesh.positions.size());
  for (size_t v = 0; v < mesh.positions.size(); ++v) {
    if (v >= mesh.boneIndices.size() || v >= mesh.boneWeights.size()) {
      out[v] = mesh.positions[v];
      continue;
    }
    const auto& index = mesh.boneIndices[v];
    const Vec4& weight = mesh.boneWeights[v];
    Mat4 skin(0.0f);
    for (int k = 0; k < 4; ++k)
      if (weight[k] != 0 && index[k] < boneMatrices.size()) skin += boneMatrices[index[k]] * weight[k];
    out[v] = Vec3(skin * Vec4(mesh.positions[v], 1.0f));
  }
}

}  // namespace nw
