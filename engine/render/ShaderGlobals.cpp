/*
 * Reads shader globals by name, with a neutral default for names not set.
 */
#include "engine/render/ShaderGlobals.h"

namespace nw {

float ShaderGlobals::GetFloat(const std::string& n) const {
  // Uses find because operator[] would insert the missing name, which a const getter cannot do.
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}
Color ShaderGlobals::GetColor(const std::string& n) const {
  auto it = colors_.find(n);
  return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}
TextureRef ShaderGlobals::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}
// The default is the identity, which leaves whatever it multiplies unchanged.
Mat4 ShaderGlobals::GetMatrix(const std::string& n) const {
  auto it = matrices_.find(n);
  return it == matrices_.end() ? Mat4(1.0f) : it->second;
}

}  // namespace nw
