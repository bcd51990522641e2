/*
 * Registers the picture widget and describes its two own fields, naming Graphic as the base that
 * brings the colour and its fading.
 */
#include "engine/ui/Image.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"

namespace nw {

NW_REGISTER_COMPONENT(Image)

void Image::Describe(TypeBuilder<Image>& t) {
  t.Summary(
      "A picture on a canvas, tinted by its colour; without a sprite it is a plain coloured rectangle (the damage "
      "overlays, the fade panels).");
  t.Base<Graphic>().Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace nw
