#pragma once
// The subtitle line at the bottom of the screen: it fades in, stays 3 s and fades out; a new
// line cuts the running one at once. Lines come from call lists (voices, events). A dark box
// behind the words, when given, fades with them. The player's settings may switch the lines off or
// scale their size; both are read with each new line, so a change in the menu holds at once.
#include <string>

#include "engine/core/Reflection.h"

namespace nw {
class Text;
class Image;
}  // namespace nw

class Subtitle : public nw::Component {
  NW_COMPONENT(Subtitle)
 public:
  static void Describe(nw::TypeBuilder<Subtitle>& t);
  void Start() override;

  void NewSubtitle(std::string newtext);
  float alpha() const;

  nw::Ref<nw::Image> box;
  float boxAlpha = 0.55f;  // the box's alpha while the words are fully shown

 private:
  nw::Routine NextSubtitle(std::string newtext);
  nw::Routine Fade(float alpha, float seconds);
  void SetAlpha(float alpha);

  nw::Ref<nw::Text> tex_;
  int baseFontSize_ = 0;
};
