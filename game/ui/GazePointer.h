#pragma once
// Presses world buttons by looking at them, where no player's interaction rig does it (the
// headset's main menu). Sits on the camera: the word the view rests on lights up, the ring ahead
// of the eyes grows, and after `dwellTime` seconds of real time the button's call list runs. A
// pressed button waits until the gaze leaves it before it can be pressed again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nw {
class TextMesh;
}
class objSpriteBtn;

class GazePointer : public nw::Component {
  NW_COMPONENT(GazePointer)
 public:
  static void Describe(nw::TypeBuilder<GazePointer>& t);
  void Start() override;
  void Update() override;

  float dwellTime = 1.3f;  // seconds the gaze rests before a press
  float reach = 10;        // metres the gaze looks
  nw::Color focusColor{0.78f, 0.16f, 0.12f, 1};
  nw::Ref<nw::TextMesh> ring;  // the mark ahead of the eyes that grows while the gaze rests

  objSpriteBtn* focused() const { return focused_.get(); }
  float progress() const { return dwellTime > 0 ? std::min(rested_ / dwellTime, 1.0f) : 1.0f; }

 private:
  void Focus(objSpriteBtn* button);

  nw::Ref<objSpriteBtn> focused_;
  nw::Color focusedOriginal_{1.0f};
  float rested_ = 0;
  bool pressed_ = false;
  float ringSize_ = 0;
};
