/*
 * Walks a parsed state dump and hands back pointers into the JSON it was given, null when nothing
 * matches, so the caller must keep that document alive while it uses them.
 */
#include "tests/scenarios/StateDump.h"

#include <fstream>

namespace nw::scenario {

const nlohmann::json* FindObject(const nlohmann::json& nodes, const std::string& name) {
  for (const auto& n : nodes) {
    if (n.value("name", "") == name) return &n;
    if (const auto* c = FindObject(n["children"], name)) return c;
  }
  return nullptr;
}

const nlohmann::json* FindPath(const nlohmann::json& nodes, const std::string& path) {
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const auto& n : nodes) {
    if (n.value("name", "") != head) continue;
    if (slash == std::string::npos) return &n;
    // The first sibling with the right name decides: when the rest of the path is not under it, a
    // later sibling of the same name is not tried.
    return FindPath(n["children"], path.substr(slash + 1));
  }
  return nullptr;
}

const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["component"] == type) return &c;
  return nullptr;
}

nlohmann::json ReadDump(const std::string& path) {
  std::ifstream in(path);
  return in ? nlohmann::json::parse(in) : nlohmann::json();
}

}  // namespace nw::scenario
