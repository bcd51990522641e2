#pragma once
// The caption under the reticle: the name of what the player looks at, or "Unlock ..." when the
// player carries what opens it.
#include <string>

#include "engine/core/Component.h"

namespace nw {
class Text;
}

class Underline : public nw::Component {
  NW_COMPONENT(Underline)
 public:
  static void Describe(nw::TypeBuilder<Underline>& t);
  void Awake() override;

  void UpdateText(std::string newtext);
  void ShowText();
  void HideText();

  nw::Ref<nw::Text> tex;
};
