#pragma once
// Writes the play time of the run (from the wake-up to the escape, or to the last catch) into the
// text on the same object when the screen starts: the text before it, then minutes and seconds.
#include <string>

#include "engine/core/Reflection.h"

class PlayTimeText : public nw::Component {
  NW_COMPONENT(PlayTimeText)
 public:
  static void Describe(nw::TypeBuilder<PlayTimeText>& t);
  void Start() override;
  static std::string Format(float seconds);

  std::string prefix = "Time: ";
};
