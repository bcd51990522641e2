#pragma once
// The fade of one of the player's full-screen damage overlays (an image fade of the user
// interface, on "FXCanvas/Damage1..3" under the camera).
class OverlayFade {
 public:
  virtual ~OverlayFade() = default;
  virtual void FadeIn() = 0;
  virtual void FadeOut() = 0;
  virtual void SetAlpha(float alpha) = 0;
};
