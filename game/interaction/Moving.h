#pragma once
// Furniture the player can push: it scrapes when pushed (the ghost may hear it).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace nw {
class AudioSource;
}

class Moving : public nw::Component {
  NW_COMPONENT(Moving)
 public:
  static void Describe(nw::TypeBuilder<Moving>& t);
  void Awake() override;
  void MakeSound();

  std::shared_ptr<const nw::AudioClip> sfx1;
  float volume = 0.7f;

 private:
  nw::Ref<nw::AudioSource> audSource_;
};
