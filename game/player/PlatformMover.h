#pragma once
// Moves a platform back and forth along `travel` from where it stands, `period` seconds each
// way, resting `pause` seconds at either end.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PlatformMover : public nw::Component {
  NW_COMPONENT(PlatformMover)
 public:
  static void Describe(nw::TypeBuilder<PlatformMover>& t);

  void Start() override;
  void Update() override;

  nw::Vec3 travel{0, 2, 0};
  float period = 4;
  float pause = 1;

 private:
  nw::Vec3 origin_{0.0f};
  double clock_ = 0;
};
