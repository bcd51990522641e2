#pragma once
// The agent the level's navigation mesh is made for. One may stand anywhere in the scene; without
// it the mesh uses the defaults of NavBuildSettings.
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace nw {

class NavMeshSettings : public Component {
  NW_COMPONENT(NavMeshSettings)
 public:
  static void Describe(TypeBuilder<NavMeshSettings>& t);

  float agentRadius = NavBuildSettings{}.agentRadius;
  float agentHeight = NavBuildSettings{}.agentHeight;
  float maxClimb = NavBuildSettings{}.maxClimb;
  float maxSlope = NavBuildSettings{}.maxSlope;
  float cellSize = NavBuildSettings{}.cellSize;
  float cellHeight = NavBuildSettings{}.cellHeight;

  NavBuildSettings ToBuildSettings() const;
};

}  // namespace nw
