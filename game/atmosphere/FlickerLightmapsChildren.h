#pragma once
// A baked lamp that fails: the baked lighting of the renderers below it goes out and comes back
// at random intervals.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class MeshRenderer;
}

class FlickerLightmapsChildren : public nw::Component {
  NW_COMPONENT(FlickerLightmapsChildren)
 public:
  static void Describe(nw::TypeBuilder<FlickerLightmapsChildren>& t);
  void Start() override;
  void EnableLightmaps();
  void DisableLightmaps();

  float minLightTime = 0.3f, maxLightTime = 3;
  float minFlickerTime = 0.3f, maxFlickerTime = 3;

 private:
  nw::Routine FlickerLoop();
  std::vector<nw::Ref<nw::MeshRenderer>> mrs_;
  std::vector<int> lightmapIndexes_;
};
