/*
 * Start collects the sprite renderers, and from then on both ways of changing the picture end in
 * UpdateCameraPNG, which writes one sprite to each renderer still there.
 */
#include "game/atmosphere/SecurityCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"

NW_REGISTER_COMPONENT(SecurityCamera)

void SecurityCamera::Describe(nw::TypeBuilder<SecurityCamera>& t) {
  t.Summary(
      "A bank of monitors (the sprites of the object and its children) showing one picture, or what a camera sees.");
  t.Field("_cam", &SecurityCamera::cam)
      .Field("_SRs", &SecurityCamera::srs_)
      .Field("_StartSprite", &SecurityCamera::startSprite)
      .Op("UpdateCameraLive", &SecurityCamera::UpdateCameraLive);
}

void SecurityCamera::Start() {
  srs_.clear();
  for (nw::SpriteRenderer* sr : gameObject().GetComponentsInChildren<nw::SpriteRenderer>(true)) srs_.emplace_back(sr);
  UpdateCameraPNG(startSprite);
}

// Reaches no monitor before Start has filled the list, and Start then writes startSprite over
// them.
void SecurityCamera::UpdateCameraPNG(nw::SpriteRef sprite) {
  for (const auto& sr : srs_) {
    if (sr) sr->sprite = sprite;
  }
}

void SecurityCamera::UpdateCameraLive() {
  if (!cam || !cam->targetTexture) return;
  // The sprite is made again only when the camera has been given a different target; otherwise
  // repeated calls reuse it.
  if (!live_ || live_->texture != cam->targetTexture) {
    const nw::TextureRef& target = cam->targetTexture;
    live_ = nw::MakeSprite(target, nw::Vec4(0, 0, target->width(), target->height()), nw::Vec2(0.5f), 100);
  }
  UpdateCameraPNG(live_);
}
