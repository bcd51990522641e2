/*
 * Describes the sprite's fields and works out its flat box for the base class's world bounds.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"

namespace nw {

NW_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Summary(
      "A flat picture in the world (reticle, icons, gaze buttons), facing -Z like a quad, tinted by its own colour "
      "on top of its material.");
  t.Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

Bounds SpriteRenderer::localBounds() const {
  if (!sprite) return Bounds{};
  const Vec2 size = sprite->worldSize();
  // The pivot is a share of the size: size (2, 1) with pivot (0.5, 0.5) spans (-1, -0.5) to (1,
  // 0.5).
  const Vec2 lo = -sprite->pivot * size;
  return Bounds{Vec3(lo, 0.0f), Vec3(lo + size, 0.0f)};
}

}  // namespace nw
