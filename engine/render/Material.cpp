/*
 * Looks properties up in one map per kind, so a colour and a float may share a name. Reads use
 * find, which keeps a missing property missing for HasProperty.
 */
#include "engine/render/Material.h"

namespace nw {

bool Material::HasProperty(const std::string& p) const {
  return colors_.count(p) || floats_.count(p) || textures_.count(p);
}

Color Material::GetColor(const std::string& p) const {
  auto it = colors_.find(p);
  return it == colors_.end() ? Color(1.0f) : it->second;
}

float Material::GetFloat(const std::string& p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.0f : it->second;
}

TextureRef Material::GetTexture(const std::string& p) const {
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> Material::Instance() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (Instance)";
  // The copy is not the named asset, so it must not inherit the mark.
  copy->asset_ = false;
  return copy;
}

}  // namespace nw
