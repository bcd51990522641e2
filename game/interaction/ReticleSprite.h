#pragma once
// The reticle's look: it eases by colour and scale between idle, positive (usable) and negative
// (refused, or an enemy), and swaps its picture. The idle picture comes back only once the
// reticle has shrunk back, so the active picture never shows at idle size.
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace nw {
class SpriteRenderer;
}

class ReticleSprite : public nw::Component {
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
  void SetScale(nw::Vec3 _NextScale) { _TargetScale = _NextScale; }
  void SetColor(nw::Color nextCol) { _TargetColor = nextCol; }
  void SetSprite(nw::SpriteRef _NextSprite);
  // In the headset pause menu the game runs at a millionth of its speed; the easing keeps pace.
  void ModReticleVRPause() { speed *= 1000000.0f; }
  void ModReticleVRNormal() { speed /= 1000000.0f; }

  // The colour the reticle shows now: its material's, or its own tint without a material.
  nw::Color CurrentColor() const;

  nw::Ref<nw::SpriteRenderer> _Renderer;
  float speed = 8;
  nw::Vec3 _ActiveReticleScale{0.02f};
  nw::Color _PositiveColor{1, 1, 1, 1};
  nw::Color _NegativeColor{1, 0, 0, 1};
  nw::Color _IdleColor{1, 1, 1, 1};
  nw::Color _HideColor{0, 0, 0, 0};
  nw::Vec3 _IdleScale{1.0f};
  nw::Color _TargetColor{1, 1, 1, 1};
  nw::Vec3 _TargetScale{1.0f};
  Status _Status = Status::Idle;
  nw::SpriteRef _IdleSprite, _ActiveSprite;

 private:
  void ApplyColor(nw::Color c);
  nw::Routine IdlePictureRoutine();
  nw::RoutineHandle idlePicture_;
};
