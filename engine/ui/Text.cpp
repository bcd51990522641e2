/*
 * Registers the text widget and describes its own fields, naming Graphic as the base; SetText is
 * offered as an operation beside them.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(Text)

void Text::Describe(TypeBuilder<Text>& t) {
  t.Summary("A line or block of text on a canvas (subtitles, menu labels, the ammunition counter).");
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Op("SetText", &Text::SetText);
}

}  // namespace nw
