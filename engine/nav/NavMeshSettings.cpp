/*
 * Offers the mesh-building parameters as scene fields and turns them into a NavBuildSettings with
 * every value held to a usable range.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace nw {

NW_REGISTER_COMPONENT(NavMeshSettings)

void NavMeshSettings::Describe(TypeBuilder<NavMeshSettings>& t) {
  t.Summary("The agent the level's navigation mesh is made for.");
  t.Field("agentRadius", &NavMeshSettings::agentRadius)
      .Field("agentHeight", &NavMeshSettings::agentHeight)
      .Field("maxClimb", &NavMeshSettings::maxClimb)
      .Field("maxSlope", &NavMeshSettings::maxSlope)
      .Field("cellSize", &NavMeshSettings::cellSize)
      .Field("cellHeight", &NavMeshSettings::cellHeight);
}

// Clamps a copy and leaves the component's fields as typed: an agentHeight of 0 is built as 0.1, a
// cellSize of 0 as 0.02.
NavBuildSettings NavMeshSettings::ToBuildSettings() const {
  // A zero or negative voxel would make an endless grid; keep the grid sane whatever was typed.
  NavBuildSettings s;
  s.agentRadius = std::max(agentRadius, 0.0f);
  s.agentHeight = std::max(agentHeight, 0.1f);
  s.maxClimb = std::max(maxClimb, 0.0f);
  // Stays below 90 degrees, so a vertical face cannot pass as ground.
  s.maxSlope = std::clamp(maxSlope, 0.0f, 89.0f);
  s.cellSize = std::max(cellSize, 0.02f);
  s.cellHeight = std::max(cellHeight, 0.01f);
  return s;
}

}  // namespace nw
