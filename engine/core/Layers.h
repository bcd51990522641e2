#pragma once
// The game's 32 object layers, in one table. Ray casts skip layer 2 unless a mask names it;
// layer 5 holds the user interface; hand-held items are moved to layer 12 while carried.
//
//   0 Default         1 TransparentFX   2 Ignore Raycast   4 Water        5 UI
//   8 Player          9 Enemies        10 Tool            11 Ignore Player
//  12 HandItem       13 NoBake         14 CopiedLightmap
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace nw::layers {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kPlayer = 8;
inline constexpr int kEnemies = 9;
inline constexpr int kTool = 10;
inline constexpr int kIgnorePlayer = 11;
inline constexpr int kHandItem = 12;
inline constexpr int kNoBake = 13;
inline constexpr int kCopiedLightmap = 14;

// -1 for a name that is not in the table.
int NameToLayer(std::string_view name);
// "" for an unnamed layer.
std::string LayerToName(int layer);
// The names of the named layers, in number order.
std::vector<std::string> Names();
// Mask of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);
// Every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
inline constexpr uint32_t kAllLayers = 0xffffffffu;

}  // namespace nw::layers
