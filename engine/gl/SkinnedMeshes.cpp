// Skinned figures in the frame: each one drawn by itself (never batched, it moves every frame),
// its bone matrices worked out here, once, for the shadow and view passes alike.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/RendererState.h"
#include "engine/gl/Shaders.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace nw::gl {

void GatherSkinned(const std::vector<Renderer*>& renderers, std::vector<SceneMesh>& out) {
  for (Renderer* r : renderers) {
    auto* skin = dynamic_cast<SkinnedMeshRenderer*>(r);
    if (!skin || !skin->isVisible() || !skin->mesh) continue;
    const MeshRef& mesh = skin->mesh;
    const Bounds bounds = skin->bounds();
    // A skeleton beyond what the shaders take is drawn at rest rather than bent wrongly.
    const bool bendable = mesh->skinned() && mesh->bones.size() <= static_cast<size_t>(shaders::kMaxBones);
    const std::vector<Mat4>* bones = bendable ? &skin->BoneMatrices() : nullptr;
    const Mat4 model = skin->transform().localToWorldMatrix();
    Transform* root = &skin->transform();
    while (root->parent()) root = root->parent();
    const auto& materials = skin->sharedMaterials();
    const size_t parts = std::max<size_t>(mesh->submeshes.size(), 1);
    for (size_t slot = 0; slot < parts; ++slot) {
      const Material* material = materials.empty() ? nullptr : materials[std::min(slot, materials.size() - 1)].get();
      const SubMesh part = mesh->submeshes.size() < 2 ? SubMesh{} : mesh->submeshes[slot];
      SceneMesh m{mesh, part, skin->gameObject().layer(), model, bounds, material, LookOf(material), root,
                  skin->castShadows, true};
      m.bones = bones;
      out.push_back(m);
    }
  }
}

void SetSkin(Program& program, const std::vector<Mat4>* bones) {
  program.Set("uSkinned", bones ? 1 : 0);
  if (!bones || bones->empty()) return;
  glUniformMatrix4fv(program.Location("uBones"), static_cast<GLsizei>(bones->size()), GL_FALSE, &(*bones)[0][0][0]);
}

}  // namespace nw::gl
