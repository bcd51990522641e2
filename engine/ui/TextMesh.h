#pragma once
// Text standing in the world (the headset menu's labels), drawn like any other renderer: in the
// object's XY plane, lines `characterSize` metres high at font size 10, in proportion above and below it.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace nw {

class TextMesh : public Renderer {
  NW_COMPONENT(TextMesh)
 public:
  static void Describe(TypeBuilder<TextMesh>& t);
  std::string text;
  Color color{1.0f};
  float characterSize = 0.1f;
  int fontSize = 10;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  void SetText(std::string s) { text = std::move(s); }
  // An estimate from the longest line and the line count (glyphs half as wide as high).
  Bounds localBounds() const override;
};

}  // namespace nw
