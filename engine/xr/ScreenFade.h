#pragma once
// Darkens the whole view of the camera it sits on: the eyes closing and opening, and the fade
// into a loading scene. The view is open at the start unless `startClosed` (then it opens by
// itself once the component starts, over the fade time). The open flag changes when a fade
// starts, not when it ends: cleared by a fade to black, set by a fade from black; a fade to black
// while already closed, or from black while open, is ignored.
//
// Fades run in real time, so the view still darkens while a menu holds the game at a tiny time
// scale.
#include "engine/core/Component.h"
#include "engine/render/RenderWorld.h"

namespace nw {

class ScreenFade : public Component, public ScreenOverlay {
  NW_COMPONENT(ScreenFade)
 public:
  static void Describe(TypeBuilder<ScreenFade>& t);
  float fadeTime = 2;  // seconds for a whole fade
  Color fadeColor{0, 0, 0, 1};
  bool startClosed = false;

  void SetFadeTime(float seconds) { fadeTime = seconds; }
  void FadeToBlack();
  void FadeFromBlack();
  bool isOpen() const { return open_; }
  // 0 = the view is clear, 1 = all black.
  float fadeLevel() const { return level_; }
  bool fading() const { return level_ != target_; }
  Color overlayColor() const override { return Color(Vec3(fadeColor), fadeColor.a * level_); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float level_ = 0;
  float target_ = 0;
  bool open_ = true;
};

}  // namespace nw
