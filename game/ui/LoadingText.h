#pragma once
// Dots that count up behind a loading text, one every `_interval` seconds, up to `amount`, then
// start again at one. The text is taken once, the first time the object shows, so an overlay
// shown again does not count the dots left from last time as part of its text.
#include <string>

#include "engine/core/Component.h"

namespace nw {
class Text;
}

class LoadingText : public nw::Component {
  NW_COMPONENT(LoadingText)
 public:
  static void Describe(nw::TypeBuilder<LoadingText>& t);
  void OnEnable() override;
  void OnDisable() override;

  void Action();

  float _interval = 1;
  int amount = 4;

 private:
  nw::Routine Dots();
  nw::Ref<nw::Text> text_;
  std::string originalText_;
  bool captured_ = false;
};
