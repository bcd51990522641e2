/*
 * Holds what a text widget shows as plain data, and defines the nine-way anchor that TextMesh uses
 * too.
 */
#pragma once
// A line or block of text on a canvas (subtitles, menu labels, the ammunition counter).
#include <string>

#include "engine/core/NamedEnum.h"
#include "engine/ui/Graphic.h"

namespace nw {

// The order matters: TextMesh::localBounds takes the value modulo 3 as the column and divided by 3
// as the row from the top, so LowerCenter, 7, is column 1 of row 2.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<const char*, 9> kNames{"UpperLeft", "UpperCenter", "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft", "LowerCenter", "LowerRight"};
};
template <>
struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};

class Text : public Graphic {
  NW_COMPONENT(Text)
 public:
  static void Describe(TypeBuilder<Text>& t);
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  std::string font = "DejaVuSans";
  void SetText(std::string s) { text = std::move(s); }
};

}  // namespace nw
