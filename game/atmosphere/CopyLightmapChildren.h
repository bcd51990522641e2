#pragma once
// A duplicated piece of the house takes the baked lighting of its original, renderer by
// renderer in hierarchy order; the two must match.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class Renderer;
}

class CopyLightmapChildren : public nw::Component {
  NW_COMPONENT(CopyLightmapChildren)
 public:
  static void Describe(nw::TypeBuilder<CopyLightmapChildren>& t);
  void Awake() override;
  void ResetLightmaps();

  nw::Ref<nw::GameObject> sourceLightmap;

 private:
  std::vector<nw::Ref<nw::Renderer>> sourceRen_;
  std::vector<nw::Ref<nw::Renderer>> targetRen_;
};
