#pragma once
// Keeps the reticle (a small sprite in front of the camera) on the surface the player looks at,
// scaled with its distance so that it keeps its apparent size and sits at the right depth in the
// headset's stereo view.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/InteractionParts.h"

class ReticleSprite;

class Reticle : public nw::Component, public ViewReticle {
  NW_COMPONENT(Reticle)
 public:
  static void Describe(nw::TypeBuilder<Reticle>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  void HideReticle() override;
  void ShowReticle() override { active = true; }

  nw::Ref<ReticleSprite> reticleSprite;
  nw::RaycastHit hit;
  nw::Vec3 originalPosition{0.0f};
  nw::Vec3 idleScale{1.0f};
  uint32_t layerMask = 0;
  float minRayDistance = 0.1f;
  float maxRayDistance = 0;
  bool active = true;
  bool vrMode = false;
  bool debugLog = false;
};
