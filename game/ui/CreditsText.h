#pragma once
// The credits page's text: who made the game, then the attributions of the furniture models the
// build imported (its credits file), or a line saying where they are when the build has none.
#include <string>

#include "engine/core/Component.h"

class CreditsText : public nw::Component {
  NW_COMPONENT(CreditsText)
 public:
  static void Describe(nw::TypeBuilder<CreditsText>& t);
  void Start() override;

  // The attributions file the model import writes into the build; the one place that knows it.
  static std::string AttributionsFile();
  // The whole text for attributions read from a file (empty: none found).
  static std::string Compose(const std::string& attributions);
};
