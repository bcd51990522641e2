#pragma once
// What the menus say about a graphics level or a difficulty: a headline and two lines, and the
// points picture for a value. Shared by the main menu and the in-level menus.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/flow/Difficulty.h"
#include "game/flow/GraphicsLevel.h"

namespace nw {
class Image;
class Text;
}  // namespace nw

// Which details a settings screen shows; the numbers are the ones the scene bindings pass.
enum class MenuDetails { None = 0, Difficulty = 1, World = 2, Graphics = 3 };

struct DetailsLines {
  std::string headline, first, second;
};

// A menu's Left / Right on a level 0..4: one down while above 0, one up while at most 3.
int StepSetting(int value, int by);
template <class Level>
Level StepSetting(Level value, int by) {
  return static_cast<Level>(StepSetting(static_cast<int>(value), by));
}

// Empty lines for a value outside 0..4 or for details without texts.
DetailsLines GraphicsDetails(GraphicsLevel level);
DetailsLines DifficultyDetails(Difficulty difficulty);

struct DetailsTexts {
  nw::Ref<nw::Text> headline, first, second;
  void Show(const DetailsLines& lines) const;
};

// The five points pictures for the values 0..4; a value outside that leaves the image alone.
struct PointsSprites {
  std::array<nw::SpriteRef, 5> points;
  void Show(nw::Image* image, int value) const;
  template <class Level>
  void Show(nw::Image* image, Level value) const {
    Show(image, static_cast<int>(value));
  }
};
