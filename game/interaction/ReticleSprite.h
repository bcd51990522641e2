#pragma once
// The reticle's look: it eases by colour and scale between idle, positive (usable) and negative
// (refused, or an enemy), and swaps its picture. The idle picture comes back only once the
// reticle has shrunk back, so the active picture never shows at idle size.
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/player/InteractionParts.h"

namespace nw {
class SpriteRenderer;
}

class ReticleSprite : public nw::Component, public ReticlePace {
  NW_COMPONENT(ReticleSprite)
 public:
  // What the reticle shows about the object in focus; dumps keep the numbers.
  enum class Status { Idle = 0, Negative = 1, Positive = 2 };

  static void Describe(nw::TypeBuilder<ReticleSprite>& t);
  void Awake() override;
  void Update() override;

  void PositiveReticle();
  void NegativeReticle();
  void IdleReticle();
  void HideReticle(bool force);
  void ShowReticle();
  void FadeOut();
  void SetScale(nw::Vec3 nextScale) { targetScale = nextScale; }
  void SetColor(nw::Color nextCol) { targetColor = nextCol; }
  void SetSprite(nw::SpriteRef nextSprite);
  // In the headset pause menu the game runs at a millionth of its speed; the easing keeps pace.
  void ModReticleVRPause() { speed *= 1000000.0f; }
  void ModReticleVRNormal() { speed /= 1000000.0f; }
  void SlowDown(float factor) override { speed /= factor; }

  // The colour the reticle shows now: its material's, or its own tint without a material.
  nw::Color CurrentColor() const;

  nw::Ref<nw::SpriteRenderer> renderer;
  float speed = 8;
  nw::Vec3 activeReticleScale{0.02f};
  nw::Color positiveColor{1, 1, 1, 1};
  nw::Color negativeColor{1, 0, 0, 1};
  nw::Color idleColor{1, 1, 1, 1};
  nw::Color hideColor{0, 0, 0, 0};
  nw::Vec3 idleScale{1.0f};
  nw::Color targetColor{1, 1, 1, 1};
  nw::Vec3 targetScale{1.0f};
  Status status = Status::Idle;
  nw::SpriteRef idleSprite, activeSprite;

 private:
  void ApplyColor(nw::Color c);
  nw::Routine IdlePictureRoutine();
  nw::RoutineHandle idlePicture_;
};
