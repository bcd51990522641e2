#include "tools/modelimport/Importer.h"

#include <assimp/Importer.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace nw::modelimport {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Serves assimp the files of one model's folder straight from the catalog ZIP. Names that do not
// match exactly are looked up by file name alone, ignoring case, inside the model's folder: the
// catalogs' MTL files were written on systems that did not care.
class ZipFolder : public Assimp::IOSystem {
 public:
  ZipFolder(const Catalog& catalog, const std::string& modelPath) : catalog_(catalog) {
    const std::string inner = modelPath[0] == '/' ? modelPath.substr(1) : modelPath;
    folder_ = inner.substr(0, inner.find_last_of('/') + 1);
    for (const std::string& f : catalog.Files())
      if (f.rfind(folder_, 0) == 0) byName_[Lower(BaseName(f))] = f;
  }
  const std::string* Load(const std::string& requested) const {
    std::string inner = requested;
    for (;;) {
      if (inner.rfind("/", 0) == 0) inner.erase(0, 1);
      else if (inner.rfind("./", 0) == 0) inner.erase(0, 2);
      else break;
    }
    if (auto it = files_.find(inner); it != files_.end()) return &it->second;
    std::optional<std::string> bytes = catalog_.Read(inner);
    if (!bytes)
      if (auto it = byName_.find(Lower(BaseName(requested))); it != byName_.end()) bytes = catalog_.Read(it->second);
    if (!bytes) return nullptr;
    return &(files_[inner] = std::move(*bytes));
  }
  // The folder's one picture, for a material naming a file the folder does not have (some MTL
  // files still name the picture as it was called on its author's machine); null with none or several.
  const std::string* OnlyPicture() const {
    std::string found;
    for (const auto& [name, path] : byName_) {
      const std::string ext = name.substr(name.find_last_of('.') + 1);
      if (ext != "jpg" && ext != "jpeg" && ext != "png") continue;
      if (!found.empty()) return nullptr;
      found = path;
    }
    return found.empty() ? nullptr : Load(found);
  }
  bool Exists(const char* file) const override { return Load(file) != nullptr; }
  char getOsSeparator() const override { return '/'; }
  Assimp::IOStream* Open(const char* file, const char* mode) override {
    if (mode && (std::string(mode).find('w') != std::string::npos)) return nullptr;
    const std::string* bytes = Load(file);
    if (!bytes) return nullptr;
    return new Assimp::MemoryIOStream(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), false);
  }
  void Close(Assimp::IOStream* stream) override { delete stream; }

 private:
  const Catalog& catalog_;
  std::string folder_;
  std::map<std::string, std::string> byName_;
  mutable std::map<std::string, std::string> files_;  // read once, then served from here
};

struct Vertex {
  float p[3], n[3], uv[2];
};

// The triangles of one material, as they come from the file.
struct Part {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Color color{1.0f};
  std::string texture;  // the picture's path as the material names it
};

Vec3 Grade(Vec3 c, const ListedModel& item, bool withBrightness) {
  const float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  Vec3 out = Vec3(grey) + (c - Vec3(grey)) * item.saturation;
  if (withBrightness) out *= item.brightness * item.tint;
  return glm::clamp(out, Vec3(0.0f), Vec3(1.0f));
}

// Decodes, greys and shrinks a picture; false when the bytes are not one.
bool LoadPicture(const std::string& bytes, const ListedModel& item, Picture& out) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return false;
  const float shrink = std::min(1.0f, static_cast<float>(item.texture) / static_cast<float>(std::max(w, h)));
  out.width = std::max(1, static_cast<int>(static_cast<float>(w) * shrink));
  out.height = std::max(1, static_cast<int>(static_cast<float>(h) * shrink));
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  if (out.width == w && out.height == h) std::copy(data, data + out.rgba.size(), out.rgba.begin());
  else stbir_resize_uint8(data, w, h, 0, out.rgba.data(), out.width, out.height, 0, 4);
  stbi_image_free(data);
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    const Vec3 c = Grade(Vec3(out.rgba[i], out.rgba[i + 1], out.rgba[i + 2]) / 255.0f, item, false);
    for (int k = 0; k < 3; ++k) out.rgba[i + static_cast<size_t>(k)] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
    out.rgba[i + 3] = 255;  // the house has no see-through furniture
  }
  return true;
}

// Fewer triangles, keeping the shape: the careful simplifier first, the sloppy one when the
// careful one cannot get near the target (models made of many unconnected pieces).
void Simplify(Part& part, size_t targetTriangles) {
  std::vector<uint32_t> remap(part.indices.size());
  const size_t unique = meshopt_generateVertexRemap(remap.data(), part.indices.data(), part.indices.size(),
                                                    part.vertices.data(), part.vertices.size(), sizeof(Vertex));
  std::vector<Vertex> vertices(unique);
  std::vector<uint32_t> indices(part.indices.size());
  meshopt_remapVertexBuffer(vertices.data(), part.vertices.data(), part.vertices.size(), sizeof(Vertex), remap.data());
  meshopt_remapIndexBuffer(indices.data(), part.indices.data(), part.indices.size(), remap.data());
  const size_t target = std::max<size_t>(targetTriangles, 4) * 3;
  if (indices.size() > target) {
    std::vector<uint32_t> out(indices.size());
    size_t n = 0;
    for (float error : {0.01f, 0.03f, 0.08f}) {
      n = meshopt_simplify(out.data(), indices.data(), indices.size(), vertices[0].p, vertices.size(), sizeof(Vertex),
                           target, error, 0, nullptr);
      if (n <= target * 5 / 4) break;
    }
    if (n > target * 5 / 4)
      n = meshopt_simplifySloppy(out.data(), indices.data(), indices.size(), vertices[0].p, vertices.size(),
                                 sizeof(Vertex), target, 1.0f, nullptr);  // reach the budget whatever it costs
    if (n >= 3) {
      out.resize(n);
      indices = std::move(out);
    }
  }
  meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), vertices.size());
  part.vertices.resize(meshopt_optimizeVertexFetch(vertices.data(), indices.data(), indices.size(), vertices.data(),
                                                   vertices.size(), sizeof(Vertex)));
  std::copy(vertices.begin(), vertices.begin() + static_cast<long>(part.vertices.size()), part.vertices.begin());
  part.indices = std::move(indices);
}

// Parts of the same look become one (one draw each), and a model keeps at most kMaxPlain plain
// colours: the smallest plain parts join the nearest colour.
constexpr size_t kMaxPlain = 3;
void MergeParts(std::vector<Part>& parts) {
  auto join = [&](size_t into, size_t from) {
    Part& a = parts[into];
    const auto base = static_cast<uint32_t>(a.vertices.size());
    a.vertices.insert(a.vertices.end(), parts[from].vertices.begin(), parts[from].vertices.end());
    for (uint32_t i : parts[from].indices) a.indices.push_back(base + i);
    parts.erase(parts.begin() + static_cast<long>(from));
  };
  auto distance = [](const Part& a, const Part& b) { return glm::length(Vec3(a.color) - Vec3(b.color)); };
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = parts.size(); j-- > i + 1;)
      if (parts[i].texture == parts[j].texture && distance(parts[i], parts[j]) < 0.06f) join(i, j);
  for (;;) {
    std::vector<size_t> plain;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].texture.empty()) plain.push_back(i);
    if (plain.size() <= kMaxPlain) break;
    const size_t smallest = *std::min_element(plain.begin(), plain.end(), [&](size_t a, size_t b) {
      return parts[a].indices.size() < parts[b].indices.size();
    });
    size_t nearest = plain[0] == smallest ? plain[1] : plain[0];
    for (size_t i : plain)
      if (i != smallest && distance(parts[i], parts[smallest]) < distance(parts[nearest], parts[smallest])) nearest = i;
    join(nearest, smallest);
  }
}

}  // namespace

Mesh StandingBox(Vec3 size) {
  Mesh box = primitives::Box();
  for (Vec3& p : box.positions) p = p * size + Vec3(0, size.y * 0.5f, 0);
  box.RecalculateBounds();
  return box;
}

bool ImportModel(const Catalog& catalog, const ListedModel& item, ImportedModel& out, std::string& error) {
  const CatalogEntry* entry = catalog.Find(item.id);
  const std::string label = item.name + " (" + item.catalog + " " + item.id + ")";
  if (!entry) {
    error = label + ": no such model in " + catalog.path();
    return false;
  }
  Assimp::Importer importer;
  auto* io = new ZipFolder(catalog, entry->model);
  importer.SetIOHandler(io);  // the importer owns it
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  importer.SetPropertyBool(AI_CONFIG_PP_FD_REMOVE, true);  // degenerate triangles go, not become lines
  const aiScene* scene = importer.ReadFile(entry->model, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                             aiProcess_GenSmoothNormals | aiProcess_PreTransformVertices |
                                                             aiProcess_SortByPType | aiProcess_FindDegenerates);
  if (!scene) {
    error = label + ": " + entry->model + ": " + importer.GetErrorString();
    return false;
  }

  // One part per material, in the file's own frame.
  std::vector<Part> parts(scene->mNumMaterials);
  for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
    const aiMaterial* mat = scene->mMaterials[m];
    aiColor3D kd(1, 1, 1);
    mat->Get(AI_MATKEY_COLOR_DIFFUSE, kd);
    parts[m].color = Color(kd.r, kd.g, kd.b, 1.0f);
    aiString tex;
    if (mat->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == AI_SUCCESS) parts[m].texture = tex.C_Str();
  }
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    const aiMesh* mesh = scene->mMeshes[i];
    if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
    Part& part = parts[mesh->mMaterialIndex];
    const auto base = static_cast<uint32_t>(part.vertices.size());
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      const aiVector3D p = mesh->mVertices[v];
      const aiVector3D n = mesh->HasNormals() ? mesh->mNormals[v] : aiVector3D(0, 1, 0);
      const aiVector3D t = mesh->HasTextureCoords(0) ? mesh->mTextureCoords[0][v] : aiVector3D(0, 0, 0);
      part.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}});
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
      if (mesh->mFaces[f].mNumIndices == 3)
        for (int k = 0; k < 3; ++k) part.indices.push_back(base + mesh->mFaces[f].mIndices[k]);
  }
  parts.erase(std::remove_if(parts.begin(), parts.end(), [](const Part& p) { return p.indices.empty(); }), parts.end());
  if (parts.empty()) {
    error = label + ": " + entry->model + ": no triangles";
    return false;
  }

  // The catalog's rotation, then its size: the model's box is stretched to width x height x depth.
  Mat3 rotation(1.0f);
  if (entry->modelRotation.size() == 9)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) rotation[c][r] = entry->modelRotation[static_cast<size_t>(r * 3 + c)];
  Bounds box;
  bool first = true;
  for (Part& part : parts)
    for (Vertex& v : part.vertices) {
      const Vec3 p = rotation * Vec3(v.p[0], v.p[1], v.p[2]);
      const Vec3 n = rotation * Vec3(v.n[0], v.n[1], v.n[2]);
      std::copy(&p.x, &p.x + 3, v.p);
      std::copy(&n.x, &n.x + 3, v.n);
      if (first) box.min = box.max = p, first = false;
      else box.Encapsulate(p);
    }
  out.size = item.size ? *item.size : Vec3(entry->width, entry->height, entry->depth) * 0.01f;
  const Vec3 extent = glm::max(box.size(), Vec3(1e-6f));
  const Vec3 scale = out.size / extent;
  // The catalogs are right-handed with the front toward +Z; our world is left-handed. Mirroring X
  // (and turning each triangle round) keeps the piece as it looks, its front still toward +Z.
  const Vec3 flip(-1, 1, 1);
  const Vec3 bottomCentre(box.center().x, box.min.y, box.center().z);
  for (Part& part : parts) {
    for (Vertex& v : part.vertices) {
      const Vec3 p = (Vec3(v.p[0], v.p[1], v.p[2]) - bottomCentre) * scale * flip;
      const Vec3 n = math::SafeNormalize(Vec3(v.n[0], v.n[1], v.n[2]) / scale * flip);
      std::copy(&p.x, &p.x + 3, v.p);
      std::copy(&n.x, &n.x + 3, v.n);
    }
    for (size_t t = 0; t < part.indices.size(); t += 3) std::swap(part.indices[t + 1], part.indices[t + 2]);
    out.sourceTriangles += part.indices.size() / 3;
  }

  MergeParts(parts);
  for (Part& part : parts) {
    const double share = static_cast<double>(part.indices.size() / 3) / static_cast<double>(out.sourceTriangles);
    Simplify(part, static_cast<size_t>(share * item.triangles + 0.5));
  }

  out.mesh = Mesh{};
  out.mesh.name = "Model_" + item.name;
  out.materials.clear();
  for (const Part& part : parts) {
    ImportedMaterial material;
    material.color = Color(Grade(Vec3(part.color), item, true), 1.0f);
    if (!part.texture.empty()) {
      const std::string* bytes = io->Load(part.texture);
      if (!bytes) bytes = io->OnlyPicture();
      if (!bytes || !LoadPicture(*bytes, item, material.texture)) {
        out.warnings.push_back(label + ": picture " + part.texture + (bytes ? " cannot be read" : " is missing") +
                               "; its colour stands in");
        material.texture = {};
      }
    }
    const auto base = static_cast<uint32_t>(out.mesh.positions.size());
    out.mesh.submeshes.push_back({static_cast<uint32_t>(out.mesh.indices.size()), static_cast<uint32_t>(part.indices.size())});
    for (const Vertex& v : part.vertices) {
      out.mesh.positions.emplace_back(v.p[0], v.p[1], v.p[2]);
      out.mesh.normals.emplace_back(v.n[0], v.n[1], v.n[2]);
      out.mesh.uvs.emplace_back(v.uv[0], v.uv[1]);
    }
    for (uint32_t i : part.indices) out.mesh.indices.push_back(base + i);
    out.materials.push_back(std::move(material));
  }
  out.mesh.RecalculateBounds();

  // The hull: the model's outermost points in kHullDirections directions spread over the sphere,
  // which a convex collider wraps; it keeps the piece's extremes, unlike a simplified mesh.
  constexpr int kHullDirections = 128;
  std::vector<uint32_t> extreme;
  for (int d = 0; d < kHullDirections; ++d) {
    const float y = 1.0f - 2.0f * (static_cast<float>(d) + 0.5f) / kHullDirections;
    const float r = std::sqrt(1.0f - y * y), a = 2.399963f * static_cast<float>(d);  // the golden angle
    const Vec3 dir(r * std::cos(a), y, r * std::sin(a));
    uint32_t best = 0;
    for (uint32_t i = 1; i < out.mesh.positions.size(); ++i)
      if (glm::dot(out.mesh.positions[i], dir) > glm::dot(out.mesh.positions[best], dir)) best = i;
    extreme.push_back(best);
  }
  std::sort(extreme.begin(), extreme.end());
  extreme.erase(std::unique(extreme.begin(), extreme.end()), extreme.end());
  out.hull = Mesh{};
  out.hull.name = out.mesh.name + "_Hull";
  for (uint32_t i : extreme) out.hull.positions.push_back(out.mesh.positions[i]);
  out.hull.RecalculateBounds();
  return true;
}

}  // namespace nw::modelimport
