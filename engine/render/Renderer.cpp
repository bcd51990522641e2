/*
 * Manages which materials a renderer shares and which it owns, and keeps it in the world's
 * renderer list while enabled. Owned flags run parallel to the material slots; asking for a
 * material through the non-shared getters copies it on first access, and the setters decide
 * whether that copy is still due.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"

namespace nw {

NW_REGISTER_COMPONENT(Renderer)

void Renderer::Describe(TypeBuilder<Renderer>& t) {
  t.Summary("What makes an object visible: its materials, lightmap placement and world bounds.");
  t.Field("materials", &Renderer::materials_)
      .Means("one material a submesh (the last one for the rest)")
      .Field("lightmapIndex", &Renderer::lightmapIndex)
      .Means("the baked lightmap it uses; -1 for none")
      .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
      .Means("where its part of the lightmap lies: scale x, y, offset x, y")
      .Field("castShadows", &Renderer::castShadows)
      .Means("casts shadows")
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Means("shows shadows falling on it")
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Means("drawing order among see-through things; higher draws later");
}

void Renderer::EnsureOwned(size_t slot) {
  // The materials field can be filled without touching the flags, so their length is matched here;
  // new slots start as shared.
  owned_.resize(materials_.size(), false);
  if (slot >= materials_.size() || owned_[slot]) return;
  if (materials_[slot]) materials_[slot] = materials_[slot]->Instance();
  // An empty slot is marked too.
  owned_[slot] = true;
}

MaterialRef Renderer::material() {
  if (materials_.empty()) return nullptr;
  EnsureOwned(0);
  return materials_.front();
}

std::vector<MaterialRef> Renderer::materials() {
  // The returned list is a copy, but its materials are the renderer's own: changing one shows,
  // replacing an entry does not.
  for (size_t i = 0; i < materials_.size(); ++i) EnsureOwned(i);
  return materials_;
}

void Renderer::SetMaterial(MaterialRef m) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = std::move(m);
  owned_.resize(materials_.size(), false);
  // Marked as owned, so material() returns this very object and the caller's handle still reaches
  // it.
  owned_[0] = true;
}

void Renderer::SetSharedMaterial(MaterialRef m) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = std::move(m);
  owned_.resize(materials_.size(), false);
  // Clears ownership, so the next material() call makes a fresh copy.
  owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialRef> list) {
  materials_ = std::move(list);
  owned_.assign(materials_.size(), false);
}

Bounds Renderer::bounds() const { return localBounds().Transformed(transform().localToWorldMatrix()); }

void Renderer::OnEnable() {
  if (auto* w = RenderWorld::Of(engine())) w->renderers().Add(this);
}

void Renderer::OnDisable() {
  if (auto* w = RenderWorld::Of(engine())) w->renderers().Remove(this);
}

}  // namespace nw
