#pragma once
// A prop placed after the light was baked takes its baked lighting from a source object; without
// a source it is lit by no lightmap at all.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class Renderer;
}

class CopyLightmap : public nw::Component {
  NW_COMPONENT(CopyLightmap)
 public:
  static void Describe(nw::TypeBuilder<CopyLightmap>& t);
  void Awake() override;

  nw::Ref<nw::GameObject> sourceLightmap;

 private:
  nw::Ref<nw::Renderer> sourceRen_;
  nw::Ref<nw::Renderer> thisRen_;
};
