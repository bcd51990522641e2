#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/RendererState.h"

namespace nw::gl {

namespace {

// Batches gather what stands within one cell of this size: about a room.
constexpr float kCell = 5.0f;

// The triangles of submesh `slot`, all of them for a mesh of one.
SubMesh PartOf(const Mesh& mesh, size_t slot) {
  if (mesh.submeshes.size() < 2) return {0, static_cast<uint32_t>(mesh.indices.size())};
  return mesh.submeshes[slot];
}

// The members' meshes moved into the world and joined.
MeshRef Join(const std::vector<StaticBatch::Member>& members, Bounds& bounds) {
  auto joined = std::make_shared<Mesh>();
  joined->name = "StaticBatch";
  for (const auto& m : members) {
    const Mesh& part = *m.mesh;
    const SubMesh range = PartOf(part, m.slot);
    const auto base = static_cast<uint32_t>(joined->positions.size());
    const Mat3 normals = glm::inverseTranspose(Mat3(m.model));
    for (size_t i = 0; i < part.positions.size(); ++i) {
      joined->positions.push_back(Vec3(m.model * Vec4(part.positions[i], 1.0f)));
      joined->normals.push_back(glm::normalize(normals * (i < part.normals.size() ? part.normals[i] : Vec3(0, 1, 0))));
      joined->uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0.0f));
    }
    // A mirrored member (negative scale) turns its triangles round, to keep them facing out.
    const bool mirrored = glm::determinant(Mat3(m.model)) < 0;
    for (size_t t = range.firstIndex; t + 2 < range.firstIndex + range.indexCount; t += 3) {
      const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
      if (mirrored) joined->indices.insert(joined->indices.end(), {base + a, base + c, base + b});
      else joined->indices.insert(joined->indices.end(), {base + a, base + b, base + c});
    }
  }
  joined->RecalculateBounds();
  bounds = joined->bounds;
  return joined;
}

}  // namespace

void StaticBatches::Gather(const std::vector<Renderer*>& renderers, std::vector<SceneMesh>& out) {
  for (auto& [key, batch] : batches_)
    for (auto& m : batch.members) m.seen = false;

  auto single = [&](MeshRenderer* mr, const MeshRef& mesh, size_t slot, const Mat4& model, const Material* material,
                    const Look& look, bool moved) {
    Transform* root = &mr->transform();
    while (root->parent()) root = root->parent();
    const SubMesh part = mesh->submeshes.size() < 2 ? SubMesh{} : mesh->submeshes[slot];
    out.push_back({mesh, part, mr->gameObject().layer(), model, mr->bounds(), material, look, root, mr->castShadows, moved});
  };
  for (Renderer* r : renderers) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr || !mr->isVisible() || !mr->mesh()) continue;
    const MeshRef& mesh = mr->mesh();
    const Mat4 model = mr->transform().localToWorldMatrix();
    // Entries are by address: one left by a destroyed renderer whose address came back is stale.
    if (auto m = moving_.find(mr); m != moving_.end() && m->second.renderer.get() != mr) moving_.erase(m);
    const auto moving = moving_.find(mr);
    const bool moved = moving != moving_.end() && moving->second.model != model;
    if (moving != moving_.end()) moving->second.model = model;
    // An imported model draws each submesh with its own material: materials[i] for submesh i,
    // the last material for any beyond the list.
    const auto& materials = mr->sharedMaterials();
    const size_t parts = std::max<size_t>(mesh->submeshes.size(), 1);
    for (size_t slot = 0; slot < parts; ++slot) {
      const Material* material = materials.empty() ? nullptr : materials[std::min(slot, materials.size() - 1)].get();
      const Look look = LookOf(material);
      if (moving != moving_.end() || look.transparent) {
        single(mr, mesh, slot, model, material, look, moved || look.transparent);
        continue;
      }
      if (auto it = memberOf_.find({mr, slot}); it != memberOf_.end()) {
        StaticBatch& batch = batches_[it->second];
        auto member = std::find_if(batch.members.begin(), batch.members.end(), [&](const StaticBatch::Member& m) {
          return m.renderer.get() == mr && m.slot == slot;
        });
        if (member == batch.members.end()) {
          memberOf_.erase(it);
        } else if (member->mesh == mesh && member->model == model && it->second.material == material &&
                   it->second.castShadows == mr->castShadows && it->second.layer == mr->gameObject().layer()) {
          member->seen = true;
          continue;
        } else {
          // It moved or changed: out of its batch, on its own from now on.
          batch.members.erase(member);
          batch.joined.reset();
          memberOf_.erase(it);
          moving_[mr] = Moving{Ref<MeshRenderer>(mr), model};
          single(mr, mesh, slot, model, material, look, true);
          continue;
        }
      }
      const glm::ivec3 cell(glm::floor(mr->bounds().center() / kCell));
      const Key key{material, mr->gameObject().layer(), mr->castShadows, cell.x, cell.y, cell.z};
      StaticBatch& batch = batches_[key];
      batch.members.push_back({Ref<MeshRenderer>(mr), mr, slot, mesh, model, true});
      batch.joined.reset();
      memberOf_[{mr, slot}] = key;
    }
  }

  for (auto it = batches_.begin(); it != batches_.end();) {
    StaticBatch& batch = it->second;
    // Members gone or switched off this frame leave the batch (they join again when back).
    const size_t before = batch.members.size();
    std::erase_if(batch.members, [&](const StaticBatch::Member& m) {
      if (m.seen) return false;
      if (auto entry = memberOf_.find({m.address, m.slot}); entry != memberOf_.end() && entry->second == it->first)
        memberOf_.erase(entry);
      return true;
    });
    if (batch.members.size() != before) batch.joined.reset();
    if (batch.members.empty()) {
      it = batches_.erase(it);
      continue;
    }
    const Look look = LookOf(it->first.material);
    if (batch.members.size() == 1) {
      const auto& m = batch.members.front();
      const SubMesh part = m.mesh->submeshes.size() < 2 ? SubMesh{} : m.mesh->submeshes[m.slot];
      out.push_back({m.mesh, part, it->first.layer, m.model, m.mesh->bounds.Transformed(m.model), it->first.material, look,
                     nullptr, it->first.castShadows, false});
    } else {
      if (!batch.joined) batch.joined = Join(batch.members, batch.bounds);
      out.push_back({batch.joined, SubMesh{}, it->first.layer, Mat4(1.0f), batch.bounds, it->first.material, look,
                     nullptr, it->first.castShadows, false});
    }
    ++it;
  }
  // Forget moving renderers that are gone.
  std::erase_if(moving_, [](const auto& entry) { return !entry.second.renderer.get(); });
}

}  // namespace nw::gl
