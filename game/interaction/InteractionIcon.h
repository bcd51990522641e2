#pragma once
// The floating icon over an interactable object: it appears at 70 % of its alpha while the
// player is near, and lights up and grows a little while its object is in focus. Icons live
// together under "Objects/InteractableIcons", so each one is told which object it belongs to.
#include "engine/core/Component.h"

namespace nw {
class SpriteRenderer;
}

class InteractionIcon : public nw::Component {
  NW_COMPONENT(InteractionIcon)
 public:
  static void Describe(nw::TypeBuilder<InteractionIcon>& t);
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  void Visible();
  void Transparent();
  void SetEnable(bool status);
  void SetAlpha(float aValue);
  void FadeToAlpha(float aValue, float aTime);

  nw::Ref<nw::GameObject> icon;
  bool active = false;
  nw::Ref<nw::SpriteRenderer> iconRenderer;
  nw::Color originalIconColor{1.0f};
  nw::Vec3 originalIconScale{1.0f};
  float transparency = 0.7f;
  // The interactable object this icon floats over (set when the icon is made for it).
  nw::Ref<nw::GameObject> owner;

 private:
  nw::Routine FadeRoutine(float aValue, float aTime);
  nw::RoutineHandle fade_;
};
