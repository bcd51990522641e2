#pragma once
// Writes the play time on the end-of-game panel: "time mm:ss".
#include "engine/core/Component.h"

namespace nw {
class Text;
}
class Settings;

class TimerText : public nw::Component {
  NW_COMPONENT(TimerText)
 public:
  static void Describe(nw::TypeBuilder<TimerText>& t);
  void Start() override;
  void SetText();

 private:
  nw::Ref<nw::Text> text_;
  nw::Ref<Settings> settings_;
};
