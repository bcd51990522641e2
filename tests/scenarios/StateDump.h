#pragma once
// Reading the state the runner dumps (--dump): objects by name or path, components by type.
#include <nlohmann/json.hpp>
#include <string>

namespace nw::scenario {

// The first object of that name, depth first through the hierarchy.
const nlohmann::json* FindObject(const nlohmann::json& nodes, const std::string& name);
// The object at a path of names from the roots ("Doors/Door_Bedroom_Hallway").
const nlohmann::json* FindPath(const nlohmann::json& nodes, const std::string& path);
// The first component of that type on an object.
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type);
// The dump written to `path`; null when there is none.
nlohmann::json ReadDump(const std::string& path);

}  // namespace nw::scenario
