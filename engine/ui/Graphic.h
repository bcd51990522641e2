#pragma once
// Something drawn on a canvas, with a colour whose alpha the fades change.
#include "engine/core/Component.h"

namespace nw {

class Graphic : public Component {
  NW_COMPONENT(Graphic)
 public:
  static void Describe(TypeBuilder<Graphic>& t);
  Color color{1.0f};
  void SetColor(Color c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
  // The alpha drawn: the colour's alpha times the canvas groups above.
  float drawnAlpha() const;
  bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace nw
