#include "game/ui/CreditsText.h"

#include <fstream>
#include <sstream>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

NW_REGISTER_COMPONENT(CreditsText)

void CreditsText::Describe(nw::TypeBuilder<CreditsText>&) {}

std::string CreditsText::AttributionsFile() { return NIGHTWAKE_GENERATED_DIR "/models/CREDITS.txt"; }

std::string CreditsText::Compose(const std::string& attributions) {
  std::string out =
      "Nightwake - a game made with its own small engine.\n"
      "Sounds synthesised by the game's own tools. Fonts: EB Garamond, DejaVu Sans.\n\n";
  out += attributions.empty() ? std::string("Furniture models: see the README for their authors and licences.")
                              : "Furniture models:\n" + attributions;
  return out;
}

void CreditsText::Start() {
  auto* text = GetComponent<nw::Text>();
  if (!text) return;
  std::ifstream in(AttributionsFile());
  std::ostringstream content;
  if (in) content << in.rdbuf();
  text->SetText(Compose(content.str()));
}
