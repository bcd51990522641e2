#pragma once
// Strikes the gong on its object's source `gongAmount` times, 4 s apart, `timer` seconds after
// the object starts; once per start.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class AudioSource;
}

class AutoGong : public nw::Component {
  NW_COMPONENT(AutoGong)
 public:
  static void Describe(nw::TypeBuilder<AutoGong>& t);
  static constexpr double kBetweenStrokes = 4;
  void Start() override;

  int timer = 60;
  int gongAmount = 1;

 private:
  nw::Routine Strike();
  nw::Ref<nw::AudioSource> audSource_;
};
