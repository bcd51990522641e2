/*
 * Keeps the overlay's lines in one process-wide vector, searched by name. Overwriting keeps a
 * line's place, a cleared name set again goes to the end, and readers get a copy.
 */
#include "engine/window/HudValues.h"

#include <algorithm>

namespace nw::hud {

namespace {
std::vector<std::pair<std::string, std::string>>& Store() {
  static std::vector<std::pair<std::string, std::string>> values;
  return values;
}
}  // namespace

void SetValue(const std::string& name, const std::string& value) {
  for (auto& [n, v] : Store())
    if (n == name) {
      v = value;
      return;
    }
  Store().emplace_back(name, value);
}

void ClearValue(const std::string& name) {
  std::erase_if(Store(), [&](const auto& kv) { return kv.first == name; });
}

std::vector<std::pair<std::string, std::string>> Values() { return Store(); }

}  // namespace nw::hud
