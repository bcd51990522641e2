#pragma once
// One group of renderers a room switch (CustomOcclusion) turns on or off: the mesh renderers of
// `go` and everything under it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class MeshRenderer;
}

class CO_SwitchRenderer : public nw::Component {
  NW_COMPONENT(CO_SwitchRenderer)
 public:
  static void Describe(nw::TypeBuilder<CO_SwitchRenderer>& t);
  void Awake() override;
  void Action();

  bool enable = true;  // true: switch the group on; false: off
  nw::Ref<nw::GameObject> go;

 private:
  std::vector<nw::Ref<nw::MeshRenderer>> rens_;
};
