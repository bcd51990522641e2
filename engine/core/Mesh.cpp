/*
 * Builds triangle meshes from code or from text and hands them out by name. MeshLibrary::Find is
 * the main way in: it looks in its cache, then at the built-in shapes, then at files, and stores
 * what it got so that later calls share one constant mesh. The shape builders append vertices
 * first, let OrientOutward settle the winding from the normals, and take the bounds last, from the
 * finished positions. The scene field codec at the end writes only a mesh's name and goes back
 * through Find on load.
 */
#include "engine/core/Mesh.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Suggest.h"

namespace nw {

void Bounds::Encapsulate(Vec3 p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

// Both corners of b are taken in as points, so a default Bounds counts as a point at the origin
// and stretches the box to it.
void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min);
  Encapsulate(b.max);
}

bool Bounds::Contains(Vec3 p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

// Boxes overlap only if their ranges overlap on all three axes. The comparisons include equality,
// so boxes that merely touch count as intersecting.
bool Bounds::Intersects(const Bounds& b) const {
  return min.x <= b.max.x && max.x >= b.min.x && min.y <= b.max.y && max.y >= b.min.y &&
         min.z <= b.max.z && max.z >= b.min.z;
}

// Moves all eight corners and boxes the results, since a rotation can make any corner the new
// extreme. The result may be larger than the moved contents need.
Bounds Bounds::Transformed(const Mat4& m) const {
  Bounds out;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose max or min per axis: i = 5 (binary 101) gives max.x, min.y,
    // max.z.
    const Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    // The w of the product is dropped without a divide, so m has to be an affine transform, not a
    // projection.
    const Vec3 p = Vec3(m * Vec4(corner, 1.0f));
    if (first) {
      // The first corner seeds the box. Starting from the default Bounds would pull the origin
      // into every result.
      out.min = out.max = p;
      first = false;
    } else {
      out.Encapsulate(p);
    }
  }
  return out;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  bounds.min = bounds.max = positions.front();
  for (const Vec3& p : positions) bounds.Encapsulate(p);
}

namespace primitives {
namespace {
// The corners must run around the edge of the quad, because the two triangles share the diagonal
// from a to c. Each quad gets four vertices of its own, so neighbouring faces keep separate flat
// normals. Either direction of travel will do if OrientOutward runs afterwards.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (Vec3 p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
  for (Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) m.uvs.push_back(uv);
  // Indices are offset by the vertices already present: a second quad has base 4 and gets 4, 5, 6
  // and 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Orders each triangle counter-clockwise as seen from the side its normals face.
void OrientOutward(Mesh& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    // Only the sign of the dot product matters, so the summed normal is not normalized. In Plane
    // the first triangle's cross product is (0, -100, 0) against a normal of (0, 1, 0), so its
    // last two indices are swapped.
    const Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

// A surface of revolution around Y from a profile of (radius, height, normal) rows.
Mesh Lathe(const std::string& name, const std::vector<std::pair<Vec2, Vec2>>& profile, int segments) {
  Mesh m;
  m.name = name;
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    // The loop includes s == segments, which repeats the first column's place with u = 1 instead
    // of 0. Without that extra column the last strip would run the texture backwards to u = 0.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cs = std::cos(a), sn = std::sin(a);
      const auto& [pr, nr] = profile[static_cast<size_t>(r)];
      m.positions.push_back({pr.x * sn, pr.y, pr.x * cs});
      m.normals.push_back(math::SafeNormalize(Vec3{nr.x * sn, nr.y, nr.x * cs}));
      m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(std::max(rows - 1, 1))});
    }
  }
  const auto w = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < static_cast<uint32_t>(rows); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // Each row holds w = segments + 1 vertices. With 24 segments, r = 1 and s = 0 give i0 = 25,
      // i1 = 26, i2 = 50 and i3 = 51.
      const uint32_t i0 = r * w + s, i1 = i0 + 1, i2 = i0 + w, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  }
  OrientOutward(m);
  m.RecalculateBounds();
  return m;
}

// Appends a fan around a centre vertex. The rim gets new vertices because its normals point along
// Y while those of the wall point sideways. The index order is the same for both values of up, so
// the caller must run OrientOutward afterwards.
void AddCap(Mesh& m, float y, float radius, int segments, bool up) {
  const auto centre = static_cast<uint32_t>(m.positions.size());
  const Vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.positions.push_back({radius * std::sin(a), y, radius * std::cos(a)});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}
}  // namespace

Mesh Box() {
  Mesh m;
  m.name = "Box";
  const float h = 0.5f;
  AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  OrientOutward(m);
  m.RecalculateBounds();
  return m;
}

Mesh Plane() {
  Mesh m;
  m.name = "Plane";
  AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  OrientOutward(m);
  m.RecalculateBounds();
  return m;
}

Mesh Quad() {
  Mesh m;
  m.name = "Quad";
  AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  OrientOutward(m);
  m.RecalculateBounds();
  return m;
}

Mesh Sphere(int rings, int segments) {
  std::vector<std::pair<Vec2, Vec2>> profile;
  for (int r = 0; r <= rings; ++r) {
    // The angle climbs from -pi/2 at the bottom pole to pi/2 at the top. With 12 rings, r = 6 is
    // the equator.
    const float a = math::kPi * static_cast<float>(r) / static_cast<float>(rings) - math::kPi / 2;
    const Vec2 n{std::cos(a), std::sin(a)};
    profile.push_back({n * 0.5f, n});
  }
  return Lathe("Sphere", profile, segments);
}

Mesh Cylinder(int segments) {
  Mesh m = Lathe("Cylinder", {{{0.5f, -1}, {1, 0}}, {{0.5f, 1}, {1, 0}}}, segments);
  AddCap(m, 1, 0.5f, segments, true);
  AddCap(m, -1, 0.5f, segments, false);
  // Lathe oriented the wall before the caps existed, so the pass is repeated to cover their
  // triangles.
  OrientOutward(m);
  m.RecalculateBounds();
  return m;
}

// Each half contributes its own equator row, at heights -0.5 and 0.5 with the same sideways
// normal. The strip Lathe builds between those two rows is the straight wall, so it needs no code
// of its own.
Mesh Capsule(int rings, int segments) {
  std::vector<std::pair<Vec2, Vec2>> profile;
  for (int r = 0; r <= rings; ++r) {  // lower half sphere
    const float a = -math::kPi / 2 + math::kPi / 2 * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({{0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)}, {std::cos(a), std::sin(a)}});
  }
  for (int r = 0; r <= rings; ++r) {  // upper half sphere
    const float a = math::kPi / 2 * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({{0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, {std::cos(a), std::sin(a)}});
  }
  return Lathe("Capsule", profile, segments);
}
}  // namespace primitives

// Works on a local mesh and moves it into out only at the end, so a failure leaves out as it was.
// Statements other than v, vn, vt and f are skipped.
bool ParseObj(const std::string& text, const std::string& label, Mesh& out, std::string& error) {
  std::vector<Vec3> v, vn;
  std::vector<Vec2> vt;
  Mesh m;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Maps a position/texture/normal triple to its output vertex. A mesh has one index for all three
  // attributes, so corners that differ in any of them need separate vertices: a cube with 8
  // positions and 6 face normals becomes 24 vertices.
  std::map<std::tuple<int, int, int>, uint32_t> corners;
  auto fail = [&](const std::string& what) {
    error = label + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string kind;
    if (!(ls >> kind) || kind[0] == '#') continue;
    if (kind == "v" || kind == "vn") {
      Vec3 p;
      if (!(ls >> p.x >> p.y >> p.z)) return fail("expected three numbers");
      (kind == "v" ? v : vn).push_back(p);
    } else if (kind == "vt") {
      Vec2 t;
      if (!(ls >> t.x >> t.y)) return fail("expected two numbers");
      vt.push_back(t);
    } else if (kind == "f") {
      std::vector<uint32_t> poly;
      std::string corner;
      while (ls >> corner) {
        // Zero marks a part that was left out, as OBJ counts from 1. The corner "3//7" gives {3,
        // 0, 7}. Text that is not a number also reads as 0, which the range check refuses for a
        // position.
        int idx[3] = {0, 0, 0};
        size_t start = 0;
        for (int k = 0; k < 3 && start <= corner.size(); ++k) {
          const size_t slash = corner.find('/', start);
          const std::string part = corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
          if (!part.empty()) idx[k] = std::atoi(part.c_str());
          if (slash == std::string::npos) break;
          start = slash + 1;
        }
        // Negative indices count back from the latest entry read so far: with 4 positions, -1
        // becomes 4 + -1 + 1 = 4.
        auto fix = [](int i, size_t n) { return i < 0 ? static_cast<int>(n) + i + 1 : i; };
        idx[0] = fix(idx[0], v.size());
        idx[1] = fix(idx[1], vt.size());
        idx[2] = fix(idx[2], vn.size());
        if (idx[0] < 1 || idx[0] > static_cast<int>(v.size())) return fail("vertex index out of range");
        if (idx[1] > static_cast<int>(vt.size()) || idx[2] > static_cast<int>(vn.size()))
          return fail("texture or normal index out of range");
        const auto key = std::make_tuple(idx[0], idx[1], idx[2]);
        auto it = corners.find(key);
        if (it == corners.end()) {
          const auto n = static_cast<uint32_t>(m.positions.size());
          m.positions.push_back(v[static_cast<size_t>(idx[0] - 1)]);
          m.uvs.push_back(idx[1] ? vt[static_cast<size_t>(idx[1] - 1)] : Vec2(0.0f));
          m.normals.push_back(idx[2] ? vn[static_cast<size_t>(idx[2] - 1)] : Vec3(0.0f));
          it = corners.emplace(key, n).first;
        }
        poly.push_back(it->second);
      }
      if (poly.size() < 3) return fail("a face needs three corners");
      // A fan from the first corner: a quad 5, 6, 7, 8 becomes 5, 6, 7 and 5, 7, 8. This suits
      // convex polygons; a concave one can get triangles outside its outline.
      for (size_t i = 1; i + 1 < poly.size(); ++i) m.indices.insert(m.indices.end(), {poly[0], poly[i], poly[i + 1]});
    }
  }
  if (m.indices.empty()) return fail("no faces");
  // Corners without a normal take the normal of their face.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    // A vertex shared by several faces keeps the normal of the first face that fills it, because
    // it is no longer zero when later faces reach it.
    const Vec3 n = math::SafeNormalize(glm::cross(m.positions[m.indices[t + 1]] - m.positions[m.indices[t]],
                                                  m.positions[m.indices[t + 2]] - m.positions[m.indices[t]]));
    for (int k = 0; k < 3; ++k)
      if (m.normals[m.indices[t + static_cast<size_t>(k)]] == Vec3(0.0f)) m.normals[m.indices[t + static_cast<size_t>(k)]] = n;
  }
  // The name comes from the caller's mesh and has to be copied before the move overwrites it.
  m.name = out.name;
  m.RecalculateBounds();
  out = std::move(m);
  return true;
}

MeshLibrary* MeshLibrary::Of(Engine& engine) { return engine.Get<MeshLibrary>(); }

void MeshLibrary::Add(Mesh mesh) {
  // The name is copied first because the right side of the assignment runs first and moves the
  // mesh away. An existing entry is replaced, while MeshRefs already handed out keep the old mesh
  // alive.
  const std::string name = mesh.name;
  meshes_[name] = std::make_shared<const Mesh>(std::move(mesh));
}

bool MeshLibrary::LoadFile(const std::string& name, Mesh& m, std::string& error) const {
  // A name that is empty or holds a slash or ".." is never made into a path and goes straight to
  // the error below.
  const bool plain = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
  auto read = [](const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
  };
  std::string bytes;
  // The first file that opens decides the result. If its contents are refused, that error is
  // returned and no later folder is tried.
  if (plain && read(contentDir_ + "/meshes/" + name + ".obj", bytes)) return ParseObj(bytes, name + ".obj", m, error);
  for (const std::string& folder : searchPath_)
    if (plain && read(folder + "/meshes/" + name + ".nwmesh", bytes))
      return ReadMeshFile(bytes, name + ".nwmesh", m, error);
  std::vector<std::string> folders{contentDir_ + "/meshes"};
  for (const std::string& f : searchPath_) folders.push_back(f + "/meshes");
  std::vector<std::string> known = FileNames(folders, {".obj", ".nwmesh"});
  // The built-in shapes enter the library only once asked for, so they are listed here by hand for
  // the suggestion.
  known.insert(known.end(), {"Box", "Plane", "Quad", "Sphere", "Cylinder", "Capsule"});
  for (const auto& [n, mesh] : meshes_) known.push_back(n);
  error = "no mesh named '" + name + "'" + DidYouMean(name, known, "mesh");
  return false;
}

// The cache is asked first, so a mesh passed to Add as "Box" takes the place of the built-in one.
// Failures are not stored, and a later call looks for the file again.
MeshRef MeshLibrary::Find(const std::string& name, std::string* error) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  Mesh m;
  // Set before loading, since the file readers carry over the name they find in the mesh they are
  // given.
  m.name = name;
  if (name == "Box") m = primitives::Box();
  else if (name == "Plane") m = primitives::Plane();
  else if (name == "Quad") m = primitives::Quad();
  else if (name == "Sphere") m = primitives::Sphere();
  else if (name == "Cylinder") m = primitives::Cylinder();
  else if (name == "Capsule") m = primitives::Capsule();
  else {
    std::string err;
    if (!LoadFile(name, m, err)) {
      if (error) *error = err;
      return nullptr;
    }
  }
  // Add files the mesh under its own name, so that must equal the name looked up on return;
  // otherwise operator[] would insert a null entry.
  m.name = name;
  Add(std::move(m));
  return meshes_[name];
}

Json FieldCodec<MeshRef>::Dump(const MeshRef& v, const DumpContext&) {
  return v ? Json(v->name) : Json(nullptr);
}

void FieldCodec<MeshRef>::Load(const Json& j, MeshRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) throw FieldError("expected a mesh name");
  MeshLibrary* lib = MeshLibrary::Of(ctx.engine);
  if (!lib) throw FieldError("no mesh library in this engine");
  std::string err;
  // A failed lookup has already set v to null by the time the error is thrown.
  v = lib->Find(j.get<std::string>(), &err);
  if (!v) throw FieldError(err);
}

}  // namespace nw
