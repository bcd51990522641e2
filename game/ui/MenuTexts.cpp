/*
 * Turns a graphics level or difficulty, used as an index from 0 to 4, into its lines of text and
 * points picture, and steps such a value within that range. Text widgets and images that are not
 * set are skipped.
 */
#include "game/ui/MenuTexts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// The row order must follow the numeric values of the level, which is cast straight to an index
// here and in the difficulty table.
const std::array<DetailsLines, 5> kGraphics{{
    {"VERY LOW", "high performance", "no additional effects"},
    {"LOW", "performance", "only basic effects"},
    {"MEDIUM", "best compromise", "basic and additional effects"},
    {"HIGH", "good visuals", "most effects turned on"},
    {"ULTRA", "maximum visuals", "all effects turned on"},
}};
const std::array<DetailsLines, 5> kDifficulty{{
    {"GHOST", "she is blind", "be invisible and explore the level"},
    {"EASY", "she sees few", "easy gameplay for beginners"},
    {"MEDIUM", "she sees normal", "usual way to play the game"},
    {"HARD", "she sees much", "expect a hard challenge"},
    {"HORROR", "she sees a lot", "the ultimate challenge, nearly impossible!"},
}};

DetailsLines Pick(const std::array<DetailsLines, 5>& table, int v) {
  return v >= 0 && v <= 4 ? table[static_cast<size_t>(v)] : DetailsLines{};
}
}  // namespace

// Only the sign of the step counts: 2 with -5 gives 1, 3 with +1 gives 4, and 4 with +1 stays 4.
int StepSetting(int value, int by) {
  if (by < 0 && value > 0) return value - 1;
  if (by > 0 && value <= 3) return value + 1;
  return value;
}

DetailsLines GraphicsDetails(GraphicsLevel level) { return Pick(kGraphics, static_cast<int>(level)); }
DetailsLines DifficultyDetails(Difficulty difficulty) { return Pick(kDifficulty, static_cast<int>(difficulty)); }

// Empty lines are written too, so an out-of-range value clears the old text.
void DetailsTexts::Show(const DetailsLines& lines) const {
  if (headline) headline->SetText(lines.headline);
  if (first) first->SetText(lines.first);
  if (second) second->SetText(lines.second);
}

void PointsSprites::Show(nw::Image* image, int value) const {
  if (!image || value < 0 || value > 4) return;
  image->sprite = points[static_cast<size_t>(value)];
}
