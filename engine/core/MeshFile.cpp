// The engine's binary mesh file (layout in Mesh.h). Fixed-size little-endian fields, so a file
// reads back on any machine we build for; the reader trusts no count it has not checked.
#include <cstring>

#include "engine/core/Mesh.h"

namespace nw {

namespace {
// The zero is spelled out as the eighth byte and no terminator follows it, so both tags must be
// used with an explicit length.
constexpr char kMagic[8] = {'N', 'W', 'M', 'E', 'S', 'H', '1', '\0'};
constexpr char kSkinMagic[8] = {'N', 'W', 'S', 'K', 'I', 'N', '1', '\0'};
constexpr size_t kMaxBones = 255;  // a vertex names its bones in one byte each

// Copies the elements' memory as it stands, so T must be plain data without padding, laid out
// exactly as in the file.
template <class T>
void Put(std::string& out, const std::vector<T>& v) {
  if (!v.empty()) out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// A cursor over the file's bytes. It holds a reference, so the string must outlive it. The
// position never passes the end, which keeps the subtractions of it from wrapping. A Take that
// fails changes neither the target nor the position.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
  template <class T>
  bool Take(T* data, size_t count) {
    const size_t size = count * sizeof(T);
    // An element is at least one byte, so a count above the file size cannot fit. Testing it
    // separately catches counts so large that the multiplication wrapped to a small size.
    if (count > bytes.size() || bytes.size() - at < size) return false;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size) std::memcpy(static_cast<void*>(data), bytes.data() + at, size);
    at += size;
    return true;
  }
  // Reads as many elements as the vector already holds, so the caller must resize it first.
  template <class T>
  bool Take(std::vector<T>& v) {
    return Take(v.data(), v.size());
  }
};
}  // namespace

namespace {

void PutSkin(std::string& out, const Mesh& mesh) {
  Put(out, std::vector<uint32_t>{static_cast<uint32_t>(mesh.bones.size())});
  for (const Bone& b : mesh.bones) {
    Put(out, std::vector<uint32_t>{static_cast<uint32_t>(b.name.size())});
    out += b.name;
    Put(out, std::vector<int32_t>{b.parent});
    out.append(reinterpret_cast<const char*>(&b.inverseBind[0][0]), 16 * sizeof(float));
  }
  std::vector<std::array<uint8_t, 4>> indices = mesh.boneIndices;
  std::vector<Vec4> weights = mesh.boneWeights;
  // The reader expects exactly one entry per vertex. Vertices without skin data are bound fully to
  // bone 0, and surplus entries are cut off.
  indices.resize(mesh.positions.size(), {0, 0, 0, 0});
  weights.resize(mesh.positions.size(), Vec4(1, 0, 0, 0));
  Put(out, indices);
  Put(out, weights);
}

// Must start right after the submeshes, with m.positions already sized, because the per-vertex
// arrays take their length from it.
bool TakeSkin(Reader& r, Mesh& m, const std::string& label, std::string& error) {
  uint32_t count = 0;
  // The comma expression stores the message and then returns false.
  if (!r.Take(&count, 1)) return error = label + ": cut short", false;
  if (count == 0 || count > kMaxBones) return error = label + ": a skinned mesh needs 1 to 255 bones", false;
  m.bones.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    Bone& b = m.bones[i];
    uint32_t length = 0;
    // The length is compared with the bytes left before the name is allocated.
    if (!r.Take(&length, 1) || length > r.bytes.size() - r.at) return error = label + ": cut short", false;
    b.name.assign(r.bytes, r.at, length);
    r.at += length;
    if (!r.Take(&b.parent, 1) || !r.Take(&b.inverseBind[0][0], 16)) return error = label + ": cut short", false;
    // Parents must come before their children, so bone 0 has to be a root, the chain cannot loop,
    // and one pass in order meets every parent first.
    if (b.parent < -1 || b.parent >= static_cast<int32_t>(i))
      return error = label + ": bone '" + b.name + "' has a parent out of range", false;
  }
  m.boneIndices.resize(m.positions.size());
  m.boneWeights.resize(m.positions.size());
  if (!r.Take(m.boneIndices) || !r.Take(m.boneWeights)) return error = label + ": cut short", false;
  // Bone names vary in length, so only here, with everything read, can surplus bytes be noticed.
  if (r.at != r.bytes.size()) return error = label + ": longer than its counts say", false;
  // All four slots are checked, even those whose weight is zero.
  for (const auto& v : m.boneIndices)
    for (uint8_t i : v)
      if (i >= count) return error = label + ": bone " + std::to_string(i) + " out of range", false;
  return true;
}

}  // namespace

// The order of the writes is the file layout and must match ReadMeshFile. Indices and submeshes
// are written unchecked; the reader is what refuses bad ones.
std::string WriteMeshFile(const Mesh& mesh) {
  std::string out(mesh.skinned() ? kSkinMagic : kMagic, sizeof kMagic);
  const size_t n = mesh.positions.size();
  Put(out, std::vector<uint32_t>{static_cast<uint32_t>(n), static_cast<uint32_t>(mesh.indices.size()),
                                 static_cast<uint32_t>(mesh.submeshes.size())});
  std::vector<Vec3> normals = mesh.normals;
  std::vector<Vec2> uvs = mesh.uvs;
  // Padded copies give every vertex a normal and a uv, as the file has no way to mark them absent.
  normals.resize(n, Vec3(0, 1, 0));
  uvs.resize(n, Vec2(0.0f));
  Put(out, mesh.positions);
  Put(out, normals);
  Put(out, uvs);
  Put(out, mesh.indices);
  std::vector<uint32_t> runs;
  for (const SubMesh& s : mesh.submeshes) runs.insert(runs.end(), {s.firstIndex, s.indexCount});
  Put(out, runs);
  if (mesh.skinned()) PutSkin(out, mesh);
  return out;
}

// Fills a local mesh and replaces out only after every check has passed.
bool ReadMeshFile(const std::string& bytes, const std::string& label, Mesh& out, std::string& error) {
  Reader r{bytes};
  char magic[8] = {};
  uint32_t counts[3];
  const bool whole = r.Take(magic, 8);
  const bool skinned = whole && std::memcmp(magic, kSkinMagic, 8) == 0;
  if (!whole || (!skinned && std::memcmp(magic, kMagic, 8) != 0)) {
    error = label + ": not a mesh file";
    return false;
  }
  Mesh m;
  if (!r.Take(counts, 3)) {
    error = label + ": cut short";
    return false;
  }
  // Sizes checked before anything is allocated: a damaged count must not ask for gigabytes.
  const size_t expected = r.at + counts[0] * size_t{32} + counts[1] * size_t{4} + counts[2] * size_t{8};
  // For a skinned file this is only a lower bound, as the skeleton follows; TakeSkin checks the
  // rest.
  if (skinned ? bytes.size() < expected : bytes.size() != expected) {
    error = label + ": " + (bytes.size() < expected ? "cut short" : "longer than its counts say");
    return false;
  }
  m.positions.resize(counts[0]);
  m.normals.resize(counts[0]);
  m.uvs.resize(counts[0]);
  m.indices.resize(counts[1]);
  m.submeshes.resize(counts[2]);
  // These results can be ignored because the length check above already covers the reads.
  r.Take(m.positions);
  r.Take(m.normals);
  r.Take(m.uvs);
  r.Take(m.indices);
  for (SubMesh& s : m.submeshes) {
    uint32_t run[2] = {0, 0};
    r.Take(run, 2);
    s = {run[0], run[1]};
    // Subtracting after the start is known to be in range avoids a sum that could wrap. With 36
    // indices, a run of 6 from 30 passes and one of 9 does not.
    if (run[0] % 3 || run[1] % 3 || run[0] > counts[1] || run[1] > counts[1] - run[0]) {
      error = label + ": a submesh lies outside the indices";
      return false;
    }
  }
  if (counts[1] % 3 != 0) {
    error = label + ": the index count is not a multiple of three";
    return false;
  }
  for (uint32_t i : m.indices)
    if (i >= counts[0]) {
      error = label + ": index " + std::to_string(i) + " out of range";
      return false;
    }
  if (skinned && !TakeSkin(r, m, label, error)) return false;
  // The format stores no mesh name, so the caller's is kept.
  m.name = out.name;
  m.RecalculateBounds();
  out = std::move(m);
  return true;
}

}  // namespace nw
