/*
 * Turns meshes and textures into GL objects and keeps them in two maps keyed by the asset's
 * address. A lookup uploads on a miss and otherwise returns what is stored, with a weak pointer
 * beside each copy to tell a live asset from a dead one whose address was reused. Meshes pass
 * through Tangents and Upload into one interleaved buffer; textures go through UploadPixels, and
 * TargetOf adds a framebuffer on top. All of it, the destructor included, needs the GL context
 * current.
 */
#include "engine/gl/GpuCache.h"

#include <cmath>
#include <vector>

namespace nw::gl {

namespace {

// Leaves the deleted names in `m`, so the entry must be erased right after, as the callers do.
void Free(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

void Free(GpuTexture& t) {
  glDeleteTextures(1, &t.texture);
  // Nonzero only once TargetOf has made them.
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
}

// Per-vertex tangents from the uvs (w: the bitangent's side), for normal maps on any mesh: the
// primitives and the OBJ models alike. Vertices without a usable uv direction get one across
// their normal.
std::vector<Vec4> Tangents(const Mesh& mesh) {
  // Each triangle adds its uv directions to its three corners; the sums are then squared up
  // against each normal. The result has one tangent per position, which Upload indexes without
  // checking.
  const size_t n = mesh.positions.size();
  std::vector<Vec3> tan(n, Vec3(0.0f)), bit(n, Vec3(0.0f));
  // With any other uv count the sums stay zero and every vertex takes the fallback below.
  if (mesh.uvs.size() == n)
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
      if (i[0] >= n || i[1] >= n || i[2] >= n) continue;
      const Vec3 e1 = mesh.positions[i[1]] - mesh.positions[i[0]], e2 = mesh.positions[i[2]] - mesh.positions[i[0]];
      const Vec2 d1 = mesh.uvs[i[1]] - mesh.uvs[i[0]], d2 = mesh.uvs[i[2]] - mesh.uvs[i[0]];
      // Solves e1 = d1.x*T + d1.y*B and e2 = d2.x*T + d2.y*B for T and B. With d1 = (1, 0) and d2
      // = (0, 1) det is 1, so T is e1 and B is e2.
      const float det = d1.x * d2.y - d2.x * d1.y;
      // The uvs collapse to a line or point here, and dividing by det would blow up.
      if (std::abs(det) < 1e-12f) continue;
      const Vec3 sd = (e1 * d2.y - e2 * d1.y) / det, td = (e2 * d1.x - e1 * d2.x) / det;
      for (uint32_t k : i) tan[k] += sd, bit[k] += td;
    }
  std::vector<Vec4> out(n);
  for (size_t v = 0; v < n; ++v) {
    const Vec3 normal = v < mesh.normals.size() ? mesh.normals[v] : Vec3(0, 1, 0);
    // Takes out the part along the normal, since sums over several triangles need not lie in the
    // surface.
    Vec3 t = tan[v] - normal * glm::dot(normal, tan[v]);
    // Crosses with an axis well away from the normal so the result can't vanish: (0, 1, 0) is
    // crossed with x and gives (0, 0, -1).
    if (glm::dot(t, t) < 1e-12f) t = glm::cross(normal, std::abs(normal.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    t = glm::normalize(t);
    // Mirrored uvs put the summed bitangent opposite cross(normal, t), giving -1; a zero sum gives
    // 1.
    out[v] = Vec4(t, glm::dot(glm::cross(normal, t), bit[v]) < 0 ? -1.0f : 1.0f);
  }
  return out;
}

GpuMesh Upload(const Mesh& mesh) {
  // Interleaved position, normal, uv, tangent; meshes without normals or uvs get defaults there.
  // Skinned meshes add their four bone indices and weights.
  const bool skinned = mesh.skinned() && mesh.boneIndices.size() == mesh.positions.size() &&
                       mesh.boneWeights.size() == mesh.positions.size();
  // 3 + 3 + 2 + 4 floats, and 4 + 4 more for the bones. This must agree with the inserts below and
  // with `sizes`.
  const int kFloats = skinned ? 20 : 12;
  const std::vector<Vec4> tangents = Tangents(mesh);
  std::vector<float> vertices;
  vertices.reserve(mesh.positions.size() * static_cast<size_t>(kFloats));
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    const Vec4 t = tangents[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, t.x, t.y, t.z, t.w});
    if (!skinned) continue;
    const auto& b = mesh.boneIndices[i];
    const Vec4 w = mesh.boneWeights[i];
    // The indices go in as floats because every attribute is declared GL_FLOAT.
    vertices.insert(vertices.end(), {float(b[0]), float(b[1]), float(b[2]), float(b[3]), w.x, w.y, w.z, w.w});
  }
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = kFloats * sizeof(float);
  // Attributes 0 to 5 start at floats 0, 3, 6, 8, 12 and 16; the stride is 48 bytes, or 80 when
  // skinned.
  const int sizes[] = {3, 3, 2, 4, 4, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < (skinned ? 6u : 4u); ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
  // The vertex array records the index buffer binding, so it is unbound before other code can bind
  // another one into it.
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return g;
}

void UploadPixels(const Texture& t, GpuTexture& g) {
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.isRenderTarget ? nullptr : t.rgba().data());
  // A target's picture is drawn later, so mips made now would hold nothing of it.
  const bool mips = t.filterMode == FilterMode::Trilinear && !t.isRenderTarget;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  // One mip level at a time: on a software renderer blending two levels costs as much again.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_NEAREST : mag);
  const GLint wrap = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // TextureOf compares this with the asset's version to decide on another upload.
  g.version = t.version();
}

}  // namespace

GpuCache::GpuCache() {
  auto onePixel = [](uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t rgba[4] = {r, g, b, 255};
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
  };
  white_ = onePixel(255, 255, 255);
  // Under the usual c * 2 - 1 decoding this is about (0.004, 0.004, 1), straight out of the
  // surface.
  flatNormal_ = onePixel(128, 128, 255);
  glGenSamplers(1, &texelSampler_);
  glSamplerParameteri(texelSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(texelSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(texelSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(texelSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

GpuCache::~GpuCache() {
  for (auto& [_, e] : meshes_) Free(e.gpu);
  for (auto& [_, e] : textures_) Free(e.gpu);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &flatNormal_);
  glDeleteSamplers(1, &texelSampler_);
}

// `mesh` must not be null. Only the asset's lifetime is checked, so a mesh edited in place keeps
// its first upload. The reference survives later insertions into the map, but not the erasing of
// its entry.
const GpuMesh& GpuCache::MeshOf(const MeshRef& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && !it->second.asset.expired()) return it->second.gpu;
  if (it != meshes_.end()) {
    Free(it->second.gpu);  // an old mesh's address came back for a new one
    meshes_.erase(it);
  }
  auto& e = meshes_[mesh.get()];
  e.asset = mesh;
  e.gpu = Upload(*mesh);
  return e.gpu;
}

// An upload binds the texture to whichever unit is active, so callers pick the unit first and bind
// the returned name afterwards.
GLuint GpuCache::TextureOf(const TextureRef& texture) {
  if (!texture) return white_;
  auto it = textures_.find(texture.get());
  // The address now belongs to a different texture, so the old copy goes and the code below treats
  // this as a miss.
  if (it != textures_.end() && it->second.asset.expired()) {
    Free(it->second.gpu);
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    auto& e = textures_[texture.get()];
    e.asset = texture;
    glGenTextures(1, &e.gpu.texture);
    UploadPixels(*texture, e.gpu);
    return e.gpu.texture;
  }
  // Uploading a render target again would pass null pixels and lose the picture drawn into it.
  if (!texture->isRenderTarget && it->second.gpu.version != texture->version()) UploadPixels(*texture, it->second.gpu);
  return it->second.gpu.texture;
}

const GpuTexture& GpuCache::TargetOf(const TextureRef& texture) {
  // Makes sure the entry exists and holds a texture, so the lookup below doesn't create an empty
  // one.
  TextureOf(texture);
  GpuTexture& g = textures_[texture.get()].gpu;
  // Built once per entry. Creating it leaves it bound, while a later call binds nothing, so
  // callers must bind the framebuffer themselves.
  if (!g.framebuffer) {
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture->width(), texture->height());
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  }
  return g;
}

// Holding only weak pointers, the cache never keeps an asset alive; the GL names of dead ones wait
// for this call or for a lookup at the same address.
void GpuCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.asset.expired()) { ++it; continue; }
    Free(it->second.gpu);
    // erase returns the next entry, so the iterator steps forward only for entries that stay.
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.asset.expired()) { ++it; continue; }
    Free(it->second.gpu);
    it = textures_.erase(it);
  }
}

}  // namespace nw::gl
