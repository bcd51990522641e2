#pragma once
// The GPU copies of meshes and textures, made on first use and dropped when the asset is gone.
// Textures upload again whenever their version changes; render-target textures get a
// framebuffer the cameras that draw into them use.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/core/Mesh.h"
#include "engine/render/Texture.h"

namespace nw::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  GLuint texture = 0;
  GLuint framebuffer = 0;  // render targets only
  GLuint depth = 0;
  uint64_t version = 0;
};

// Draws `part` of the bound mesh `g` (all of it when the part's count is 0).
inline void DrawPart(const GpuMesh& g, const SubMesh& part) {
  const GLsizei count = part.indexCount ? static_cast<GLsizei>(part.indexCount) : g.indexCount;
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(part.firstIndex) * sizeof(uint32_t)));
}

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  const GpuMesh& MeshOf(const MeshRef& mesh);
  // The GL texture to sample for `texture`; the white texture for none.
  GLuint TextureOf(const TextureRef& texture);
  // A render target's framebuffer, sized like the texture.
  const GpuTexture& TargetOf(const TextureRef& texture);
  GLuint white() const { return white_; }
  // A normal map that leaves the surface's own normal as it is.
  GLuint flatNormal() const { return flatNormal_; }
  // Reads a repeating texture's nearest texel of the nearest mip level, whatever its own filter.
  GLuint texelSampler() const { return texelSampler_; }
  // Frees the copies of assets nobody holds any more.
  void Collect();

 private:
  template <class T, class G>
  struct Entry {
    std::weak_ptr<T> asset;
    G gpu;
  };
  std::unordered_map<const Mesh*, Entry<const Mesh, GpuMesh>> meshes_;
  std::unordered_map<const Texture*, Entry<Texture, GpuTexture>> textures_;
  GLuint white_ = 0, flatNormal_ = 0, texelSampler_ = 0;
};

}  // namespace nw::gl
