/*
 * Walks a canvas's object tree depth first and turns each visible widget into textured quads in
 * one shared batch. Paint opens the batch with the canvas matrix, lets PaintObject recurse from
 * the root, then flushes. Within one object the image is added first, then the bare slider, then
 * the text, and the children follow.
 */
#include "engine/gl/UiPainter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace nw::gl {

void UiPainter::Paint(Canvas& canvas, const Mat4& matrix) {
  batch_.Begin(program_, matrix);
  PaintObject(canvas.gameObject(), true);
  batch_.Flush();
}

// Only adds quads, so the caller must have begun the batch and must flush it afterwards. An
// unknown font or empty text adds nothing.
void UiPainter::PaintText(const std::string& text, const std::string& font, float size, Vec2 min, Vec2 extent,
                          TextAnchor anchor, Color color, float z) {
  const FontAtlas* atlas = fonts_.Get(font);
  if (!atlas || text.empty()) return;
  for (const GlyphQuad& q : atlas->Layout(text, size, min, extent, anchor))
    batch_.Add(atlas->texture(), q.min, q.max, q.uvMin, q.uvMax, color, z);
}

void UiPainter::PaintObject(GameObject& object, bool isRoot) {
  if (!object.activeInHierarchy()) return;
  // The root is exempt, since it carries the Canvas being painted and would otherwise stop the
  // walk at once.
  if (!isRoot && object.GetComponent<Canvas>()) return;  // a nested canvas paints itself
  const UiRect rect = RectOf(object);
  if (const Image* image = object.GetComponent<Image>(); image && image->isVisible()) {
    Color c = image->color;
    c.a = image->drawnAlpha();
    Vec2 lo = rect.min, hi = rect.max();
    Vec2 uvLo(0.0f), uvHi(1.0f);
    GLuint texture = cache_.white();
    if (image->sprite && image->sprite->texture) {
      const auto& s = *image->sprite;
      const Vec2 size(s.texture->width(), s.texture->height());
      uvLo = Vec2(s.rect.x, s.rect.y) / size;
      uvHi = uvLo + Vec2(s.rect.z, s.rect.w) / size;
      texture = cache_.TextureOf(s.texture);
      // Shrinks one side to the sprite's shape and centres the result: a 64 x 32 sprite wants 2,
      // so a 100 x 100 rectangle becomes 100 x 50. Both height checks prevent a division by zero.
      if (image->preserveAspect && s.rect.w > 0 && rect.size.y > 0) {
        const float want = s.rect.z / s.rect.w;
        Vec2 fit = rect.size;
        if (fit.x / fit.y > want) fit.x = fit.y * want;
        else fit.y = fit.x / want;
        lo = rect.center() - fit * 0.5f;
        hi = lo + fit;
      }
    }
    if (c.a > 0) batch_.Add(texture, lo, hi, uvLo, uvHi, c);
  }
  if (const Slider* slider = object.GetComponent<Slider>();
      slider && slider->isActiveAndEnabled() && object.transform().childCount() == 0) {
    // A slider built without its own pictures still shows its track and where it stands.
    const float alpha = GroupAlphaOf(object);
    // For a rectangle 40 high the track is 10 high and the knob 20 x 40; the minimums keep thin
    // sliders visible.
    const float h = std::max(rect.size.y * 0.25f, 2.0f);
    const Vec2 mid(rect.min.x, rect.center().y - h * 0.5f);
    batch_.Add(cache_.white(), mid, mid + Vec2(rect.size.x, h), Vec2(0), Vec2(1), Color(0.3f, 0.3f, 0.3f, alpha));
    const float x = rect.min.x + rect.size.x * slider->normalizedValue();
    const float knob = std::max(rect.size.y * 0.5f, 4.0f);
    batch_.Add(cache_.white(), Vec2(x - knob * 0.5f, rect.center().y - knob),
               Vec2(x + knob * 0.5f, rect.center().y + knob), Vec2(0), Vec2(1), Color(0.9f, 0.9f, 0.9f, alpha));
  }
  if (const Text* text = object.GetComponent<Text>(); text && text->isVisible()) {
    Color c = text->color;
    c.a = text->drawnAlpha();
    if (c.a > 0)
      PaintText(text->text, text->font, static_cast<float>(text->fontSize) * 1.15f, rect.min, rect.size,
                text->alignment, c);
  }
  // Reached even when this object's own alpha is zero, so a clear parent still shows its children.
  for (Transform* child : object.transform().children()) PaintObject(child->gameObject(), false);
}

}  // namespace nw::gl
