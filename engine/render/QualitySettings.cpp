/*
 * Holds the table of graphics levels and the rules for switching between them. Everything but the
 * shadow distance is read from the table through the current level; the distance is copied, so
 * that a script may override it.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace nw {

namespace {

// Six switches of the same type: swapped arguments would still compile, so keep the order used by
// the table.
PostProcessSettings Effects(bool bloom, bool blur, bool aberration, bool grading, bool toneMapping, bool vignette) {
  PostProcessSettings p;
  p.BloomEnabled = bloom;
  p.BlurEnabled = blur;
  p.ChromaticAbberationEnabled = aberration;
  p.ColorGradingEnabled = grading;
  p.ToneMappingEnabled = toneMapping;
  p.VignetteEnabled = vignette;
  return p;
}

}  // namespace

// Built on the first call, so the member initialiser of `shadowDistance_` can rely on it however
// early a QualitySettings is constructed.
const std::array<QualityLevel, QualitySettings::kLevelCount>& QualitySettings::levels() {
  // Effects: bloom, blur, chromatic aberration, colour grading, tone mapping, vignette.
  static const std::array<QualityLevel, kLevelCount> table{{
      // name       scale  msaa  shadow m  pixel  atlas  rooms  soft  post   beam    smooth normals
      {"VERY LOW", 0.7f, 0, 0.0f, 1, 0, 0, 0.0f, false, 0.0f, false, Effects(false, false, false, false, false, false)},
      {"LOW", 0.85f, 0, 15.0f, 2, 1024, 0, 0.0f, true, 0.0f, false, Effects(false, false, false, true, false, true)},
      {"MEDIUM", 1.0f, 2, 25.0f, 3, 1024, 0, 0.0f, true, 0.0f, false, Effects(false, true, false, true, true, true)},
      {"HIGH", 1.0f, 2, 40.0f, 3, 1024, 1, 0.0f, true, 0.015f, false, Effects(true, true, false, true, true, true)},
      {"ULTRA", 1.0f, 8, 80.0f, 8, 2048, 2, 1.5f, true, 0.025f, true, Effects(true, true, true, true, true, true)},
  }};
  return table;
}

std::array<std::string, QualitySettings::kLevelCount> QualitySettings::names() {
  std::array<std::string, kLevelCount> out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = levels()[i].name;
  return out;
}

void QualitySettings::HoldLevel(int level) {
  // SetLevel returns at once while a level is held, so the hold is lifted first; a second
  // HoldLevel thus replaces the first.
  held_ = false;
  SetLevel(level);
  held_ = true;
}

void QualitySettings::SetLevel(int level, bool applyExpensiveChanges) {
  if (held_) return;
  // -1 gives level 0 and 9 gives level 4, which keeps current() inside the table.
  level_ = std::clamp(level, 0, kLevelCount - 1);
  // Drops a distance set by a script, even when the level stays the same.
  shadowDistance_ = current().shadowDistance;
  pending_ = !applyExpensiveChanges;
}

}  // namespace nw
