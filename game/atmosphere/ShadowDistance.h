#pragma once
// Sets how far from the player shadows are drawn, once, when its object is created.
#include "engine/core/Component.h"

class ShadowDistance : public nw::Component {
  NW_COMPONENT(ShadowDistance)
 public:
  static void Describe(nw::TypeBuilder<ShadowDistance>& t);
  void Awake() override;

  float shadowDistance = 2000;  // metres
};
