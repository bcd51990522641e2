/*
 * Reads the JSON list of models into ListedModel values, stopping at the first thing wrong. The
 * defaults are read first, and each entry starts as a copy of them with its own settings read on
 * top by the same function. The helpers throw Refused, which ParseModelList catches and joins with
 * the file label and the place it had reached.
 */
#include "tools/modelimport/ModelList.h"

#include <nlohmann/json.hpp>

#include <set>

namespace nw::modelimport {

namespace {
using Json = nlohmann::json;

struct Refused {
  std::string what;
};

Vec3 Triple(const Json& j, const char* key) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw Refused{std::string(key) + ": expected three numbers"};
  return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// The settings a model may override, read over `m`.
void ReadSettings(const Json& j, ListedModel& m) {
  // An absent key leaves the field alone, which is how a default survives; the field's own type
  // picks the conversion, int or float.
  auto positive = [&](const char* key, auto& field) {
    if (!j.contains(key)) return;
    if (!j[key].is_number() || j[key].get<double>() <= 0) throw Refused{std::string(key) + ": expected a positive number"};
    field = j[key].get<std::remove_reference_t<decltype(field)>>();
  };
  positive("triangles", m.triangles);
  positive("texture", m.texture);
  positive("saturation", m.saturation);
  positive("brightness", m.brightness);
  if (j.contains("size")) {
    m.size = Triple(j["size"], "size");
    if (m.size->x <= 0 || m.size->y <= 0 || m.size->z <= 0) throw Refused{"size: expected three positive numbers"};
  }
  if (j.contains("tint")) m.tint = Triple(j["tint"], "tint");
  if (j.contains("collider")) {
    const std::string c = j["collider"].is_string() ? j["collider"].get<std::string>() : "";
    if (c == "box") m.collider = ColliderKind::Box;
    else if (c == "hull") m.collider = ColliderKind::Hull;
    else if (c == "none") m.collider = ColliderKind::None;
    else throw Refused{"collider: expected \"box\", \"hull\" or \"none\""};
  }
}

std::string Text(const Json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
    throw Refused{std::string(key) + ": expected a name"};
  return j[key].get<std::string>();
}
}  // namespace

bool ParseModelList(const std::string& text, const std::string& label, std::vector<ListedModel>& out,
                    std::string& error) {
  // Exceptions are off for this call, so malformed text comes back as a discarded value and is
  // tested for below.
  const Json doc = Json::parse(text, nullptr, false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("models") || !doc["models"].is_array()) {
    error = label + ": expected an object with a \"models\" list";
    return false;
  }
  ListedModel defaults;
  // Follows the reading so a message can say where it stopped: "defaults", then "models[2]" for
  // the third entry, then its name once known.
  std::string where = "defaults";
  try {
    if (doc.contains("defaults")) ReadSettings(doc["defaults"], defaults);
    std::set<std::string> names;
    std::vector<ListedModel> models;
    for (size_t i = 0; i < doc["models"].size(); ++i) {
      const Json& j = doc["models"][i];
      where = "models[" + std::to_string(i) + "]";
      if (!j.is_object()) throw Refused{"expected an object"};
      ListedModel m = defaults;
      m.name = Text(j, "name");
      where = m.name;
      // The name becomes part of file names in Output.cpp, so separators and dots are refused.
      for (char c : m.name)
        if (!std::isalnum(static_cast<unsigned char>(c))) throw Refused{"name: letters and digits only"};
      // Two entries with one name would write over each other's files.
      if (!names.insert(m.name).second) throw Refused{"listed twice"};
      m.catalog = Text(j, "catalog");
      m.id = Text(j, "id");
      ReadSettings(j, m);
      models.push_back(std::move(m));
    }
    // Reached once every entry has passed, so a refused list leaves the caller's vector as it was.
    out = std::move(models);
    return true;
  } catch (const Refused& r) {
    error = label + ": " + where + ": " + r.what;
    return false;
  }
}

}  // namespace nw::modelimport
