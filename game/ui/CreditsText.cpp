/*
 * Start reads the attributions file whole and hands its text to Compose, which puts the fixed
 * opening first and then one line for each model that ModelLines could parse. A file that cannot
 * be opened gives empty text, so it ends in the same README line as a file without usable rows.
 */
#include "game/ui/CreditsText.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

NW_REGISTER_COMPONENT(CreditsText)

void CreditsText::Describe(nw::TypeBuilder<CreditsText>& t) {
  t.Summary(
      "The credits page's text: who made the game, then the attributions of the furniture models the build "
      "imported (its credits file), or a line saying where they are when the build has none.");
}

std::string CreditsText::AttributionsFile() { return NIGHTWAKE_GENERATED_DIR "/models/CREDITS.txt"; }

namespace {
// One model a line: title, creator, licence and catalog, tab-separated; "#" lines are comments.
std::vector<std::string> ModelLines(const std::string& attributions) {
  std::vector<std::string> out;
  std::istringstream in(attributions);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    // A row needs title, creator and licence; a fourth cell is read but not shown. "Chair",
    // "Maker", "CC0" becomes "Chair by Maker (CC0)". A row that ends in a tab after its creator
    // yields only two cells and is dropped.
    if (cells.size() < 3) continue;
    out.push_back(cells[0] + " by " + cells[1] + " (" + cells[2] + ")");
  }
  return out;
}
}  // namespace

std::string CreditsText::Compose(const std::string& attributions) {
  std::string out =
      "Nightwake - a game made with its own small engine.\n"
      "Sounds synthesised by the game's own tools. Fonts: EB Garamond, DejaVu Sans.\n\n";
  const std::vector<std::string> models = ModelLines(attributions);
  if (models.empty()) return out + "Furniture models: see the README for their authors and licences.";
  out += "Furniture models:\n";
  // The page holds eight of them; the README lists them all.
  constexpr size_t kShown = 8;
  for (size_t i = 0; i < models.size() && i < kShown; ++i) out += "  " + models[i] + "\n";
  // Eleven models give eight lines and "and 3 more". The test also keeps the unsigned subtraction
  // from wrapping when there are fewer than eight.
  if (models.size() > kShown) out += "  and " + std::to_string(models.size() - kShown) + " more, listed in the README\n";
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
