#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/RendererState.h"

namespace nw::gl {

namespace {

// Batches gather what stands within one cell of this size: about a room.
constexpr float kCell = 5.0f;

// The members' meshes moved into the world and joined.
MeshRef Join(const std::vector<StaticBatch::Member>& members, Bounds& bounds) {
  auto joined = std::make_shared<Mesh>();
  joined->name = "StaticBatch";
  for (const auto& m : members) {
    const Mesh& part = *m.mesh;
    const auto base = static_cast<uint32_t>(joined->positions.size());
    const Mat3 normals = glm::inverseTranspose(Mat3(m.model));
    for (size_t i = 0; i < part.positions.size(); ++i) {
      joined->positions.push_back(Vec3(m.model * Vec4(part.positions[i], 1.0f)));
      joined->normals.push_back(glm::normalize(normals * (i < part.normals.size() ? part.normals[i] : Vec3(0, 1, 0))));
      joined->uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0.0f));
    }
    // A mirrored member (negative scale) turns its triangles round, to keep them facing out.
    const bool mirrored = glm::determinant(Mat3(m.model)) < 0;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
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

  auto single = [&](MeshRenderer* mr, const MeshRef& mesh, const Mat4& model, const Look& look, bool moved) {
    Transform* root = &mr->transform();
    while (root->parent()) root = root->parent();
    out.push_back({mesh, mr->gameObject().layer(), model, mr->bounds(), mr->sharedMaterial().get(), look, root,
                   mr->castShadows, moved});
  };
  for (Renderer* r : renderers) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr || !mr->isVisible() || !mr->mesh()) continue;
    const MeshRef& mesh = mr->mesh();
    const Mat4 model = mr->transform().localToWorldMatrix();
    const Material* material = mr->sharedMaterial().get();
    Look look = LookOf(material);
    // Entries are by address: one left by a destroyed renderer whose address came back is stale.
    if (auto m = moving_.find(mr); m != moving_.end() && m->second.renderer.get() != mr) moving_.erase(m);
    if (auto m = moving_.find(mr); m != moving_.end()) {
      single(mr, mesh, model, look, m->second.model != model);
      m->second.model = model;
      continue;
    }
    if (look.transparent) {
      single(mr, mesh, model, look, true);
      continue;
    }
    if (auto it = memberOf_.find(mr); it != memberOf_.end()) {
      StaticBatch& batch = batches_[it->second];
      auto member = std::find_if(batch.members.begin(), batch.members.end(),
                                 [&](const StaticBatch::Member& m) { return m.renderer.get() == mr; });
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
        single(mr, mesh, model, look, true);
        continue;
      }
    }
    const Vec3 centre = mr->bounds().center();
    const glm::ivec3 cell(glm::floor(centre / kCell));
    const Key key{material, mr->gameObject().layer(), mr->castShadows, cell.x, cell.y, cell.z};
    StaticBatch& batch = batches_[key];
    batch.members.push_back({Ref<MeshRenderer>(mr), mr, mesh, model, true});
    batch.joined.reset();
    memberOf_[mr] = key;
  }

  for (auto it = batches_.begin(); it != batches_.end();) {
    StaticBatch& batch = it->second;
    // Members gone or switched off this frame leave the batch (they join again when back).
    const size_t before = batch.members.size();
    std::erase_if(batch.members, [&](const StaticBatch::Member& m) {
      if (m.seen) return false;
      if (auto entry = memberOf_.find(m.address); entry != memberOf_.end() && entry->second == it->first)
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
      out.push_back({m.mesh, it->first.layer, m.model, m.mesh->bounds.Transformed(m.model), it->first.material, look, nullptr,
                     it->first.castShadows, false});
    } else {
      if (!batch.joined) batch.joined = Join(batch.members, batch.bounds);
      out.push_back({batch.joined, it->first.layer, Mat4(1.0f), batch.bounds, it->first.material, look, nullptr,
                     it->first.castShadows, false});
    }
    ++it;
  }
  // Forget moving renderers that are gone.
  std::erase_if(moving_, [](const auto& entry) { return !entry.second.renderer.get(); });
}

}  // namespace nw::gl
