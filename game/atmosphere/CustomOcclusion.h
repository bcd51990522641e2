#pragma once
// A room switch: when the player walks into its trigger volume (or at start, if asked), every
// renderer group on its object (CO_SwitchRenderer) is switched.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CO_SwitchRenderer;

class CustomOcclusion : public nw::Component {
  NW_COMPONENT(CustomOcclusion)
 public:
  static void Describe(nw::TypeBuilder<CustomOcclusion>& t);
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void Switch();

  bool triggerOnStart = false;

 private:
  std::vector<nw::Ref<CO_SwitchRenderer>> switchRenderers_;
};
