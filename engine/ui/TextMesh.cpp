/*
 * Registers the world text and estimates its bounds without measuring glyphs: the longest line and
 * the number of lines give a size, and the anchor decides where that box lies around the object's
 * origin.
 */
#include "engine/ui/TextMesh.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <sstream>

namespace nw {

NW_REGISTER_COMPONENT(TextMesh)

void TextMesh::Describe(TypeBuilder<TextMesh>& t) {
  t.Summary(
      "Text standing in the world (the headset menu's labels), drawn like any other renderer: in the object's XY "
      "plane, lines `characterSize` metres high at font size 10, in proportion above and below it.");
  t.Base<Renderer>()
      .Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("anchor", &TextMesh::anchor)
      .Op("SetText", &TextMesh::SetText);
}

Bounds TextMesh::localBounds() const {
  size_t longest = 0, lines = 0;
  std::istringstream in(text);
  // An empty text yields no line at all, so its box has no size.
  for (std::string line; std::getline(in, line); ++lines) longest = std::max(longest, line.size());
  const float lineHeight = characterSize * static_cast<float>(fontSize) / 10.0f;
  const Vec2 size(static_cast<float>(longest) * lineHeight * 0.5f, static_cast<float>(lines) * lineHeight);
  const int a = static_cast<int>(anchor);
  // LowerRight is 8, so column 2 gives x 1 and row 2 gives y 0: the box then lies to the left of
  // the origin and above it.
  const Vec2 pivot(static_cast<float>(a % 3) * 0.5f, 1.0f - static_cast<float>(a / 3) * 0.5f);
  const Vec2 lo = -pivot * size;
  return Bounds{Vec3(lo, 0.0f), Vec3(lo + size, 0.0f)};
}

}  // namespace nw
