#pragma once
// Holds back the looping source on its object for `_waitSec` seconds (or a random part of them),
// so that the same loop placed in several rooms never plays in step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class AudioSource;
}

class AudioLatencyStart : public nw::Component {
  NW_COMPONENT(AudioLatencyStart)
 public:
  static void Describe(nw::TypeBuilder<AudioLatencyStart>& t);
  void Start() override;

  float waitSec = 3;
  bool randomTime = true;

 private:
  nw::Routine Delay();
  nw::Ref<nw::AudioSource> audSource_;
};
