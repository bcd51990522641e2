#pragma once
// Named lines for the heads-up overlay (F3), which the game sets from anywhere ("Stage" = "3").
// Plain data with no window behind it, so headless runs may set them too; only the windowed game
// shows them.
#include <string>
#include <utility>
#include <vector>

namespace nw::hud {

void SetValue(const std::string& name, const std::string& value);
void ClearValue(const std::string& name);
// In the order the names were first set.
std::vector<std::pair<std::string, std::string>> Values();

}  // namespace nw::hud
