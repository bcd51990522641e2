#pragma once
// A picture on a canvas, tinted by its colour; without a sprite it is a plain coloured
// rectangle (the damage overlays, the fade panels).
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace nw {

class Image : public Graphic {
  NW_COMPONENT(Image)
 public:
  static void Describe(TypeBuilder<Image>& t);
  SpriteRef sprite;
  bool preserveAspect = false;
};

}  // namespace nw
