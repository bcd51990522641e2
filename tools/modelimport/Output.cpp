/*
 * Writes a model as a set of files that refer to each other by name: pictures, materials, meshes
 * and a prefab, and also builds the credits text. WriteModel saves what ImportModel made, while
 * WriteStandIn puts plain boxes under the same mesh and prefab names. Both go through WriteFile
 * and stop at the first failure, leaving the files already written in place. CreditsOf chooses
 * whom to credit, and two formatters lay the result out.
 */
#include "tools/modelimport/Output.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace nw::modelimport {

namespace {
using Json = nlohmann::json;

Json Triple(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// The encoder may hand over its output in several pieces, so each is appended; `context` is the
// string owned by Png.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Rows are tightly packed RGBA, so the stride is four bytes a pixel: 1024 for a picture 256 wide.
std::string Png(const Picture& p) {
  std::string bytes;
  stbi_write_png_to_func(AppendBytes, &bytes, p.width, p.height, 4, p.rgba.data(), p.width * 4);
  return bytes;
}

// The mesh's name becomes its file name, so it must be set before this call and match what the
// prefab names.
bool WriteMesh(const std::string& dir, const Mesh& mesh, std::string& error) {
  return WriteFile(dir + "/meshes/" + mesh.name + ".nwmesh", WriteMeshFile(mesh), error);
}

// The prefab: the piece, a collider that fits it and the block that keeps the ghost's paths off it.
bool WritePrefab(const std::string& dir, const ListedModel& item, Vec3 size, const Json& materials, std::string& error) {
  const std::string mesh = "Model_" + item.name;
  Json components = Json::array({{{"component", "MeshFilter"}, {"mesh", mesh}},
                                 {{"component", "MeshRenderer"}, {"materials", materials}}});
  // The pivot is at the bottom centre, so the box is raised by half its height: a piece 2 m tall
  // gets its centre at y = 1.
  if (item.collider == ColliderKind::Box)
    components.push_back({{"component", "BoxCollider"}, {"center", Triple(Vec3(0, size.y * 0.5f, 0))}, {"size", Triple(size)}});
  if (item.collider == ColliderKind::Hull)
    components.push_back({{"component", "MeshCollider"}, {"sharedMesh", mesh + "_Hull"}, {"convex", true}});
  // With ColliderKind::None the piece gets neither a collider nor a block, though its _Block mesh
  // is still written.
  if (item.collider != ColliderKind::None)
    components.push_back({{"component", "NavWalkable"}, {"blocking", true}, {"mesh", mesh + "_Block"}});
  const Json prefab = {{"name", "House_Model_" + item.name}, {"components", components}};
  return WriteFile(dir + "/prefabs/House_Model_" + item.name + ".json", prefab.dump(1) + "\n", error);
}
}  // namespace

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  // The error code keeps this call from throwing; if the folder could not be made, the stream
  // fails to open and the check below reports it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

bool WriteModel(const std::string& dir, const ListedModel& item, const ImportedModel& model, std::string& error) {
  Json materials = Json::array();
  for (size_t i = 0; i < model.materials.size(); ++i) {
    const ImportedMaterial& m = model.materials[i];
    // The index ties material i to submesh i, so the names must go into the prefab in this same
    // order.
    const std::string name = "Model_" + item.name + "_" + std::to_string(i);
    Json doc = {{"shader", "Standard"}, {"_Color", Json::array({m.color.r, m.color.g, m.color.b})}};
    if (!m.texture.rgba.empty()) {
      // The slash puts the picture in a Model subfolder, and the material refers to it without the
      // textures folder or the extension, as in "Model/IronBed_0".
      const std::string texture = "Model/" + item.name + "_" + std::to_string(i);
      if (!WriteFile(dir + "/textures/" + texture + ".png", Png(m.texture), error)) return false;
      doc["_MainTex"] = texture;
    }
    if (!WriteFile(dir + "/materials/" + name + ".json", doc.dump() + "\n", error)) return false;
    materials.push_back(name);
  }
  Mesh block = StandingBox(model.size);
  block.name = model.mesh.name + "_Block";
  // The prefab comes last, so it is written only after the meshes it names.
  return WriteMesh(dir, model.mesh, error) && WriteMesh(dir, model.hull, error) && WriteMesh(dir, block, error) &&
         WritePrefab(dir, item, model.size, materials, error);
}

bool WriteStandIn(const std::string& dir, const ListedModel& item, std::string& error) {
  // The catalog is not consulted here, so a model without a listed size becomes a half-metre cube.
  const Vec3 size = item.size ? *item.size : Vec3(0.5f);
  Mesh box = StandingBox(size);
  box.name = "Model_" + item.name;
  // All three meshes share one shape but need their own names, because the prefab looks for the
  // _Hull and _Block ones separately.
  Mesh hull = box, block = box;
  hull.name = box.name + "_Hull";
  block.name = box.name + "_Block";
  return WriteMesh(dir, box, error) && WriteMesh(dir, hull, error) && WriteMesh(dir, block, error) &&
         WritePrefab(dir, item, size, Json::array({"House_Wood"}), error);
}

std::vector<Credit> CreditsOf(const std::vector<ListedModel>& items, const std::vector<const Catalog*>& catalogs) {
  std::vector<Credit> out;
  std::set<std::string> seen;
  for (const ListedModel& item : items) {
    const Catalog* catalog = nullptr;
    for (const Catalog* c : catalogs)
      if (std::filesystem::path(c->path()).stem() == item.catalog) catalog = c;
    if (!catalog || !catalog->needsAttribution()) continue;
    const CatalogEntry* e = catalog->Find(item.id);
    // Two listed names may share one catalog model, which is credited once. The newline keeps
    // catalog and id apart in the key, so "ab" with "c" differs from "a" with "bc".
    if (!e || !seen.insert(item.catalog + "\n" + item.id).second) continue;
    out.push_back({e->name, e->creator, catalog->licenseName(), catalog->name()});
  }
  return out;
}

// Credits keep the order of the model list; with none, the two heading lines still come out.
std::string CreditsText(const std::vector<Credit>& credits) {
  std::string out =
      "# The furniture of Nightwake: models from the furniture catalogs, credited as their licence asks.\n"
      "# One model a line, tab-separated: title, creator, licence, catalog.\n";
  for (const Credit& c : credits) out += c.title + "\t" + c.creator + "\t" + c.license + "\t" + c.catalog + "\n";
  return out;
}

std::string CreditsMarkdown(const std::vector<Credit>& credits) {
  std::string out = "| model | creator | licence | catalog |\n|---|---|---|---|\n";
  for (const Credit& c : credits) out += "| " + c.title + " | " + c.creator + " | " + c.license + " | " + c.catalog + " |\n";
  return out;
}

}  // namespace nw::modelimport
