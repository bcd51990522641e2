#pragma once
// Paints a canvas: its images (plain rectangles without a sprite), texts and bare sliders, in
// hierarchy order so later widgets lie on top. Screen canvases are painted in pixels from the
// bottom left; world-space panels in their own plane through the camera.
#include "engine/gl/FontAtlas.h"
#include "engine/gl/GpuCache.h"
#include "engine/gl/QuadBatch.h"

namespace nw {
class Canvas;
class GameObject;
}  // namespace nw

namespace nw::gl {

class UiPainter {
 public:
  UiPainter(QuadBatch& batch, Program& program, GpuCache& cache, FontLibrary& fonts)
      : batch_(batch), program_(program), cache_(cache), fonts_(fonts) {}
  void Paint(Canvas& canvas, const Mat4& matrix);
  // Text at `size` units a line in a rectangle, for the heads-up overlay and world text.
  void PaintText(const std::string& text, const std::string& font, float size, Vec2 min, Vec2 extent,
                 TextAnchor anchor, Color color, float z = 0);

 private:
  void PaintObject(GameObject& object, bool isRoot);
  QuadBatch& batch_;
  Program& program_;
  GpuCache& cache_;
  FontLibrary& fonts_;
};

}  // namespace nw::gl
