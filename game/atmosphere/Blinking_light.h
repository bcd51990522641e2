#pragma once
// A faulty lamp: about twice a second it decides afresh whether it is on or off (and may stay so
// for several draws); its glowing parts and its listed lights follow.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class Light;
}

class Blinking_light : public nw::Component {
  NW_COMPONENT(Blinking_light)
 public:
  static void Describe(nw::TypeBuilder<Blinking_light>& t);
  static constexpr float kDrawEvery = 0.5f;
  void Update() override;

  std::vector<nw::Ref<nw::GameObject>> emissions;  // their first renderer's material glows
  std::vector<nw::Ref<nw::Light>> lights;          // switched; the list itself is never rewritten

  bool on() const { return ran_ == 0; }

 private:
  int ran_ = 0;  // 0 on, 1 off
  float counter_ = 0;
};
