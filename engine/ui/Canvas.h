#pragma once
// The root of a piece of interface. A screen overlay canvas covers the screen (its rectangle is
// the screen in pixels, from the bottom left) and is drawn over every camera; a world-space
// canvas is a flat panel in the scene, sized by its own RectTransform in metres (the headset
// menus). Hiding the canvas object hides everything on it.
#include "engine/core/Component.h"
#include "engine/core/NamedEnum.h"

namespace nw {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
template <>
struct EnumNames<RenderMode> {
  static constexpr std::array<const char*, 2> kNames{"ScreenSpaceOverlay", "WorldSpace"};
};
template <>
struct FieldCodec<RenderMode> : NamedEnumCodec<RenderMode> {};

struct UiRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class Canvas : public Component {
  NW_COMPONENT(Canvas)
 public:
  static void Describe(TypeBuilder<Canvas>& t);
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // higher canvases are drawn, and touched, on top

  // The screen for overlays; the RectTransform's own rectangle for world-space panels.
  UiRect rect() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace nw
