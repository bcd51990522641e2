#pragma once
// A furniture catalog: a ZIP holding PluginFurnitureCatalog.properties (one numbered group of keys
// per model: id#N, name#N, creator#N, model#N, width#N, depth#N, height#N in centimetres, ...)
// and the models' OBJ, MTL and picture files.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace nw::modelimport {

// Java properties text (ISO-8859-1 with \uXXXX escapes) as UTF-8 keys and values.
std::map<std::string, std::string> ParseProperties(const std::string& text);

struct CatalogEntry {
  std::string id, name, creator, category, model;
  float width = 0, depth = 0, height = 0;  // centimetres
  std::vector<float> modelRotation;        // 9 numbers, row by row, or none
};

class Catalog {
 public:
  ~Catalog();
  // Null with a message naming the file when it is not a readable catalog.
  static std::unique_ptr<Catalog> Open(const std::string& path, std::string& error);

  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }        // the catalog's own name
  const std::string& license() const { return license_; }  // as the catalog states it
  // CC BY: the models need their title and creator credited.
  bool needsAttribution() const;
  // A short licence name for the credits: "CC BY 3.0", "CC BY 3.0 US", "CC0".
  std::string licenseName() const;
  const CatalogEntry* Find(const std::string& id) const;
  const std::vector<CatalogEntry>& entries() const { return entries_; }

  // The file at `path` inside the ZIP (a leading "/" is allowed), or nothing.
  std::optional<std::string> Read(const std::string& path) const;
  // Every file path in the ZIP (without a leading "/").
  std::vector<std::string> Files() const;

 private:
  Catalog() = default;
  std::string path_, name_, license_;
  zip* zip_ = nullptr;
  std::vector<CatalogEntry> entries_;
};

}  // namespace nw::modelimport
