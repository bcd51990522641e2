#pragma once
// A flat picture in the world (reticle, icons, gaze buttons), facing -Z like a quad, tinted by
// its own colour on top of its material.
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace nw {

class SpriteRenderer : public Renderer {
  NW_COMPONENT(SpriteRenderer)
 public:
  static void Describe(TypeBuilder<SpriteRenderer>& t);
  SpriteRef sprite;
  Color color{1.0f};
  bool flipX = false;
  bool flipY = false;
  // The sprite's rectangle around its pivot, a thin box in Z; empty without a sprite.
  Bounds localBounds() const override;
};

}  // namespace nw
