/*
 * Translates between layer names and numbers by searching one fixed table, in which a name's
 * position is its layer number.
 */
#include "engine/core/Layers.h"

#include <array>

namespace nw::layers {

namespace {
const std::array<std::string_view, 32>& Table() {
  // Entries past the listed ones are empty, which means unnamed.
  static const std::array<std::string_view, 32> names = {
      "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
      "Player", "Enemies", "Tool", "Ignore Player", "HandItem", "NoBake", "CopiedLightmap", ""};
  return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
  // Without this, an empty name would match an unnamed slot.
  if (name.empty()) return -1;
  const auto& n = Table();
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return std::string(Table()[static_cast<size_t>(layer)]);
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (std::string_view n : Table())
    if (!n.empty()) out.emplace_back(n);
  return out;
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    const int l = NameToLayer(n);
    // "Player" and "Tool" set bits 8 and 10, giving 0x500.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace nw::layers
