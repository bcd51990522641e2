#pragma once
// Triangle geometry shared by drawing, collision and the navigation mesh build. Meshes are assets
// referred to by name: the primitives "Box", "Plane", "Quad", "Sphere", "Cylinder" and "Capsule"
// (unit sized, centred on the origin, like a level designer's building blocks), or a Wavefront
// OBJ file content/meshes/<Name>.obj, or a mesh file <Name>.nwmesh (the engine's own format, which
// the model import tool writes; see WriteMeshFile) in the meshes/ folder of a search path.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Subsystem.h"

namespace nw {

struct Bounds {
  Vec3 min{0.0f}, max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(Vec3 p);
  void Encapsulate(const Bounds& b);
  bool Contains(Vec3 p) const;  // edges included
  bool Intersects(const Bounds& b) const;
  // The box around this one after `m` moved it.
  Bounds Transformed(const Mat4& m) const;
};

// A run of triangles drawn with one material: the renderer's materials[i] draws submeshes[i].
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// A bone of a skinned mesh: its parent (-1 for the root) and the inverse of its rest placement in
// the mesh's own space, which takes a vertex from the mesh into the bone's space.
struct Bone {
  std::string name;
  int parent = -1;
  Mat4 inverseBind{1.0f};
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;  // three a triangle, counter-clockwise seen from outside
  std::vector<SubMesh> submeshes;  // empty: one submesh of all the triangles
  Bounds bounds;
  // Skinned meshes only: the skeleton, and per vertex up to four bones with weights summing to 1.
  std::vector<Bone> bones;
  std::vector<std::array<uint8_t, 4>> boneIndices;
  std::vector<Vec4> boneWeights;
  bool skinned() const { return !bones.empty(); }
  void RecalculateBounds();
  size_t triangleCount() const { return indices.size() / 3; }
};

using MeshRef = std::shared_ptr<const Mesh>;

namespace primitives {
Mesh Box();                      // 1 x 1 x 1
Mesh Plane();                    // 10 x 10 in XZ, facing up
Mesh Quad();                     // 1 x 1 in XY, facing -Z (toward a camera looking along +Z)
Mesh Sphere(int rings = 12, int segments = 24);  // diameter 1
Mesh Cylinder(int segments = 24);                // diameter 1, height 2
Mesh Capsule(int rings = 6, int segments = 24);  // diameter 1, height 2
}  // namespace primitives

// Loads a Wavefront OBJ (v, vt, vn, f with polygons fanned into triangles). False with a message
// naming the line when the text is not one.
bool ParseObj(const std::string& text, const std::string& label, Mesh& out, std::string& error);

// The mesh file, little-endian: the 8 bytes "NWMESH1\0"; uint32 vertex, index and submesh
// counts; then per vertex 3 floats of position, 3 of normal, 2 of uv (all positions first, then
// all normals, then all uvs); the uint32 indices; per submesh its first index and index count.
// A skinned mesh starts "NWSKIN1\0" instead and carries its skeleton after the submeshes: uint32
// bone count; per bone uint32 name length, the name, int32 parent (-1 or an earlier bone) and 16
// floats of inverse bind matrix (by column); then per vertex 4 uint8 bone indices and 4 floats of
// weights. Read refuses a file that is cut short, too long, or has an index, submesh, parent or
// bone out of range, with a message naming `label`.
std::string WriteMeshFile(const Mesh& mesh);
bool ReadMeshFile(const std::string& bytes, const std::string& label, Mesh& out, std::string& error);

// Meshes by name, loaded once.
class MeshLibrary : public Subsystem {
 public:
  explicit MeshLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  static MeshLibrary* Of(Engine& engine);
  // A folder searched after the content folder for meshes/<Name>.nwmesh (the imported models).
  void AddSearchPath(std::string folder) { searchPath_.push_back(std::move(folder)); }
  // Null with a message when there is no such mesh.
  MeshRef Find(const std::string& name, std::string* error = nullptr);
  void Add(Mesh mesh);

 private:
  bool LoadFile(const std::string& name, Mesh& m, std::string& error) const;
  std::string contentDir_;
  std::vector<std::string> searchPath_;
  std::map<std::string, MeshRef> meshes_;
};

// A mesh field in scene data: its name, or null for none.
template <>
struct FieldCodec<MeshRef> {
  static void Load(const Json& j, MeshRef& v, LoadContext& ctx);
  static Json Dump(const MeshRef& v, const DumpContext&);
  static std::string TypeName() { return "mesh name"; }
};

}  // namespace nw
