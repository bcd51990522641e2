#pragma once
// The ears of the game, on the camera. The listener volume is one value for the whole game
// (0..1): the stage fades it out and in around deaths and scene changes.
#include "engine/core/Component.h"

namespace nw {

class AudioListener : public Component {
  NW_COMPONENT(AudioListener)

 public:
  static void Describe(TypeBuilder<AudioListener>& t);
  static float volume();
  static void SetVolume(float volume);  // clamped to 0..1

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace nw
