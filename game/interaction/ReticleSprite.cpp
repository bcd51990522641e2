#include "game/interaction/ReticleSprite.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"

NW_REGISTER_COMPONENT(ReticleSprite)

void ReticleSprite::Describe(nw::TypeBuilder<ReticleSprite>& t) {
  t.Field("speed", &ReticleSprite::speed)
      .Field("_ActiveReticleScale", &ReticleSprite::_ActiveReticleScale)
      .Field("_PositiveColor", &ReticleSprite::_PositiveColor)
      .Field("_NegativeColor", &ReticleSprite::_NegativeColor)
      .Field("_HideColor", &ReticleSprite::_HideColor)
      .Field("_Status", &ReticleSprite::_Status)
      .Field("_IdleSprite", &ReticleSprite::_IdleSprite)
      .Field("_ActiveSprite", &ReticleSprite::_ActiveSprite)
      .Op("PositiveReticle", &ReticleSprite::PositiveReticle)
      .Op("NegativeReticle", &ReticleSprite::NegativeReticle)
      .Op("IdleReticle", &ReticleSprite::IdleReticle)
      .Op("HideReticle", &ReticleSprite::HideReticle)
      .Op("ShowReticle", &ReticleSprite::ShowReticle)
      .Op("FadeOut", &ReticleSprite::FadeOut)
      .Op("ModReticleVRPause", &ReticleSprite::ModReticleVRPause)
      .Op("ModReticleVRNormal", &ReticleSprite::ModReticleVRNormal);
}

void ReticleSprite::Awake() {
  _Renderer = GetComponent<nw::SpriteRenderer>();
  _IdleColor = _TargetColor = CurrentColor();
  _IdleScale = _TargetScale = transform().localScale();
  IdleReticle();
}

nw::Color ReticleSprite::CurrentColor() const {
  if (!_Renderer) return _IdleColor;
  if (auto m = _Renderer->sharedMaterial()) return _Renderer->material()->color();
  return _Renderer->color;
}

void ReticleSprite::ApplyColor(nw::Color c) {
  if (!_Renderer) return;
  if (_Renderer->sharedMaterial())
    _Renderer->material()->SetColor(c);
  else
    _Renderer->color = c;
}

void ReticleSprite::Update() {
  if (!_Renderer || !_Renderer->enabled()) return;
  const float k = static_cast<float>(engine().time().deltaTime) * speed;
  const nw::Color c = CurrentColor();
  if (c != _TargetColor) ApplyColor(nw::math::Lerp(c, _TargetColor, k));
  const nw::Vec3 s = transform().localScale();
  if (s != _TargetScale) transform().SetLocalScale(nw::math::Lerp(s, _TargetScale, k));
}

void ReticleSprite::PositiveReticle() {
  StopRoutine(idlePicture_);
  _TargetColor = _PositiveColor;
  _TargetScale = _ActiveReticleScale;
  _Status = Status::Positive;
  SetSprite(_ActiveSprite);
}

void ReticleSprite::NegativeReticle() {
  StopRoutine(idlePicture_);
  _TargetColor = _NegativeColor;
  _TargetScale = _ActiveReticleScale;
  _Status = Status::Negative;
  SetSprite(_ActiveSprite);
}

void ReticleSprite::IdleReticle() {
  _TargetColor = _IdleColor;
  _TargetScale = _IdleScale;
  _Status = Status::Idle;
  StopRoutine(idlePicture_);
  if (gameObject().activeInHierarchy()) idlePicture_ = StartRoutine(IdlePictureRoutine());
}

nw::Routine ReticleSprite::IdlePictureRoutine() {
  while (transform().localScale().x > _IdleScale.x + 0.004f) co_await nw::NextFrame();
  SetSprite(_IdleSprite);
}

void ReticleSprite::HideReticle(bool force) {
  if (_Renderer && (force || _Status == Status::Idle)) _Renderer->SetEnabled(false);
}

void ReticleSprite::ShowReticle() {
  if (_Renderer) _Renderer->SetEnabled(true);
}

void ReticleSprite::FadeOut() { _TargetColor = _HideColor; }

void ReticleSprite::SetSprite(nw::SpriteRef _NextSprite) {
  if (_Renderer) _Renderer->sprite = std::move(_NextSprite);
}
