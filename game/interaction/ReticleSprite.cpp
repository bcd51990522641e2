/*
 * Eases colour and scale toward targets that the state methods set, closing a share of the gap
 * each frame. Those methods also record the status, which HideReticle consults, and see to the
 * picture. Going idle leaves the picture to a routine that waits for the shrinking; both active
 * states stop that routine, or it could put the idle picture over theirs.
 */
#include "game/interaction/ReticleSprite.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"

NW_REGISTER_COMPONENT(ReticleSprite)

void ReticleSprite::Describe(nw::TypeBuilder<ReticleSprite>& t) {
  t.Summary(
      "The reticle's look: it eases by colour and scale between idle, positive (usable) and negative (refused, or "
      "an enemy), and swaps its picture.");
  t.Field("speed", &ReticleSprite::speed)
      .Field("_ActiveReticleScale", &ReticleSprite::activeReticleScale)
      .Field("_PositiveColor", &ReticleSprite::positiveColor)
      .Field("_NegativeColor", &ReticleSprite::negativeColor)
      .Field("_HideColor", &ReticleSprite::hideColor)
      .Field("_Status", &ReticleSprite::status)
      .Field("_IdleSprite", &ReticleSprite::idleSprite)
      .Field("_ActiveSprite", &ReticleSprite::activeSprite)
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
  renderer = GetComponent<nw::SpriteRenderer>();
  // The look the object was set up with becomes the idle one, so it must be read before
  // IdleReticle takes its targets from it.
  idleColor = targetColor = CurrentColor();
  idleScale = targetScale = transform().localScale();
  IdleReticle();
}

nw::Color ReticleSprite::CurrentColor() const {
  if (!renderer) return idleColor;
  // This has to read the same place ApplyColor writes, or the easing in Update would never see its
  // own progress.
  if (auto m = renderer->sharedMaterial()) return renderer->material()->color();
  return renderer->color;
}

void ReticleSprite::ApplyColor(nw::Color c) {
  if (!renderer) return;
  if (renderer->sharedMaterial())
    renderer->material()->SetColor(c);
  else
    renderer->color = c;
}

void ReticleSprite::Update() {
  // A hidden reticle does not ease; it goes on from its old look once shown.
  if (!renderer || !renderer->enabled()) return;
  // At speed 8 and a frame of 0.02 seconds k is 0.16, so 16 percent of the remaining gap closes in
  // that frame.
  const float k = static_cast<float>(engine().time().deltaTime) * speed;
  const nw::Color c = CurrentColor();
  if (c != targetColor) ApplyColor(nw::math::Lerp(c, targetColor, k));
  const nw::Vec3 s = transform().localScale();
  if (s != targetScale) transform().SetLocalScale(nw::math::Lerp(s, targetScale, k));
}

void ReticleSprite::PositiveReticle() {
  StopRoutine(idlePicture_);
  targetColor = positiveColor;
  targetScale = activeReticleScale;
  status = Status::Positive;
  SetSprite(activeSprite);
}

void ReticleSprite::NegativeReticle() {
  StopRoutine(idlePicture_);
  targetColor = negativeColor;
  targetScale = activeReticleScale;
  status = Status::Negative;
  SetSprite(activeSprite);
}

void ReticleSprite::IdleReticle() {
  targetColor = idleColor;
  targetScale = idleScale;
  status = Status::Idle;
  StopRoutine(idlePicture_);
  // On an inactive object the targets are set but the picture stays as it is.
  if (gameObject().activeInHierarchy()) idlePicture_ = StartRoutine(IdlePictureRoutine());
}

// Easing only creeps toward the idle scale, hence the margin: with an idle x of 0.01 the picture
// changes once x is down to 0.014. While the renderer is disabled nothing shrinks, so the wait
// lasts until it is shown again.
nw::Routine ReticleSprite::IdlePictureRoutine() {
  while (transform().localScale().x > idleScale.x + 0.004f) co_await nw::NextFrame();
  SetSprite(idleSprite);
}

void ReticleSprite::HideReticle(bool force) {
  if (renderer && (force || status == Status::Idle)) renderer->SetEnabled(false);
}

void ReticleSprite::ShowReticle() {
  if (renderer) renderer->SetEnabled(true);
}

// Status and scale stay as they are; the next state call sets a visible target colour again.
void ReticleSprite::FadeOut() { targetColor = hideColor; }

void ReticleSprite::SetSprite(nw::SpriteRef nextSprite) {
  if (renderer) renderer->sprite = std::move(nextSprite);
}
