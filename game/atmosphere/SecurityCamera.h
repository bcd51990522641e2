#pragma once
// A bank of monitors (the sprites of the object and its children) showing one picture, or what a
// camera sees.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace nw {
class Camera;
class SpriteRenderer;
}  // namespace nw

class SecurityCamera : public nw::Component {
  NW_COMPONENT(SecurityCamera)
 public:
  static void Describe(nw::TypeBuilder<SecurityCamera>& t);
  void Start() override;

  void UpdateCameraPNG(nw::SpriteRef sprite);
  // Shows the camera's picture; the camera draws into its target texture every frame, so the
  // monitors stay live. Nothing happens without a camera or a target.
  void UpdateCameraLive();

  nw::Ref<nw::Camera> cam;
  nw::SpriteRef startSprite;

  const std::vector<nw::Ref<nw::SpriteRenderer>>& monitors() const { return srs_; }

 private:
  std::vector<nw::Ref<nw::SpriteRenderer>> srs_;
  nw::SpriteRef live_;  // one picture of the target, made once
};
